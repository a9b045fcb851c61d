/*
 * Exercises navigation over the fixture's screens: the back stack, the transitions and the back
 * key. Calls on the manager change the current id, the stack and the recorded switches at once,
 * while animated screens reach their final position and visibility only after enough frames. Tests
 * therefore check the first group straight after a call and the second after Frames(). Changes to
 * a transition are made before Start().
 */
#include <gtest/gtest.h>

#include "NavigationFixture.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "host/platform/Application.h"
#include "host/platform/Input.h"
#include "support/LogCapture.h"

namespace Larkspur::navtest {
namespace {

using host::LogLevel;

// Start-up hides every screen immediately and then shows home immediately, which is why "main"
// alone has two calls. The listener is added before Start() because the first showing event is
// raised there; no switch is reported, as there is no screen to come from.
TEST_F(NavigationTest, StartUpLeavesOnlyTheHomeScreenVisibleWithAnEmptyStack) {
    std::vector<std::string> shown;
    manager->OnShowingScreen.Add([&](const std::string& id) { shown.push_back(id); });
    EXPECT_EQ(manager->CurrentScreenId(), "");
    Start();

    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_TRUE(manager->BackStack().empty());
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(shown, std::vector<std::string>{"main"});
    EXPECT_TRUE(Visible("main"));
    EXPECT_FLOAT_EQ(X("main"), 0);
    for (const char* id : {"bundles", "pack_levels", "game"}) {
        EXPECT_TRUE(Invisible(id)) << id;
        EXPECT_EQ(S(id)->initialized, 1);
        EXPECT_EQ(S(id)->calls, std::vector<std::string>{"hide now"});
    }
    EXPECT_EQ(S("main")->calls, (std::vector<std::string>{"hide now", "show now"}));
}

// BackTo() unwinds the stack down to its target. With main, bundles, pack_levels stacked under
// game, going back to bundles discards pack_levels and takes bundles off as the current screen,
// leaving only main. It counts as one switch, from game to bundles.
TEST_F(NavigationTest, ForwardNavigationStacksAndBackToDropsTheScreensBetween) {
    Start();
    manager->Show("bundles");
    manager->Show("pack_levels");
    manager->Show("game");
    EXPECT_EQ(manager->BackStack(), (Stack{"main", "bundles", "pack_levels"}));
    // Forgets its earlier show and hide, so that a call made by BackTo() would stand out.
    S("pack_levels")->calls.clear();

    manager->BackTo("bundles");
    EXPECT_EQ(manager->CurrentScreenId(), "bundles");
    EXPECT_EQ(manager->BackStack(), Stack{"main"});
    EXPECT_EQ(S("bundles")->calls.back(), "show back");
    EXPECT_EQ(S("game")->calls.back(), "hide back");
    EXPECT_TRUE(S("pack_levels")->calls.empty());  // never shown on the way
    EXPECT_EQ(
        switches,
        (std::vector<std::pair<std::string, std::string>>{
            {"main", "bundles"}, {"bundles", "pack_levels"}, {"pack_levels", "game"}, {"game", "bundles"}}));

    // Five frames are 0.625 s, past the end of the 0.5 s swipes.
    Frames(5);
    EXPECT_TRUE(Visible("bundles"));
    for (const char* id : {"main", "pack_levels", "game"}) EXPECT_TRUE(Invisible(id)) << id;
}

TEST_F(NavigationTest, BackToAnAbsentIdGoesHome) {
    Start();
    manager->Show("bundles");
    manager->Show("game");
    // The stack holds main and bundles, so the search fails and everything is unwound to home,
    // with home shown as a step back.
    manager->BackTo("pack_levels");
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_TRUE(manager->BackStack().empty());
    EXPECT_EQ(S("main")->calls.back(), "show back");

    // Already home: nothing at all.
    testsupport::LogCapture log;
    manager->BackTo("pack_levels");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NavigationTest, ShowingTheCurrentScreenOrHomeOnHomeDoesNothing) {
    Start();
    manager->Show("bundles");
    // The stack records visits, so home can lie on it and be the current screen at the same time.
    manager->Show("main");  // forward to home: the stack keeps both
    ASSERT_EQ(manager->BackStack(), (Stack{"main", "bundles"}));
    size_t switchCount = switches.size();

    testsupport::LogCapture log;
    manager->Show("main");
    // On home this returns without touching the stack; the two entries stay until Home() is called
    // from another screen below.
    manager->Home();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(manager->BackStack(), (Stack{"main", "bundles"}));
    EXPECT_EQ(switches.size(), switchCount);

    manager->Show("game");
    manager->Home();
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_TRUE(manager->BackStack().empty());
}

TEST_F(NavigationTest, UnknownIdsAndAnEmptyStackAreReported) {
    Start();
    manager->Show("bundles");
    testsupport::LogCapture log;
    // A failed show announces itself and then changes nothing: bundles stays current and is not
    // pushed.
    manager->Show("Game");  // ids compare exactly
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[ScreenController] Showing screen Game",
                               "[ScreenTransitionController] No Screen exists with the id Game",
                               "[ScreenController] Could not find screen with the given screenId: Game"}));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_EQ(manager->CurrentScreenId(), "bundles");
    EXPECT_EQ(manager->BackStack(), Stack{"main"});

    // Uses up the only entry, main, so that the next call finds the stack empty.
    manager->Back();
    log.Clear();
    manager->Back();
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        std::vector<std::string>{"[ScreenController] There is no screen on the back stack to go back to."});
    EXPECT_EQ(manager->CurrentScreenId(), "main");
}

TEST_F(NavigationTest, SwipesMoveLeftForwardAndRightBack) {
    Start();
    // The x position of one screen at the start and at the end of its swipe.
    struct Move {
        const char* id;
        float from, to;
    };
    struct Case {
        bool back;
        Move leaving, coming;
    };
    const float w = S("main")->GetNode().Transform().Width();
    ASSERT_FLOAT_EQ(w, 1080);
    const Case cases[] = {
        {false, {"main", 0, -w}, {"bundles", w, 0}},
        {true, {"bundles", 0, w}, {"main", -w, 0}},
    };
    // The order matters: the back case starts from the state the forward case leaves, with bundles
    // current and main on the stack.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back ? "back" : "forward");
        if (c.back)
            manager->Back();
        else
            manager->Show("bundles");
        // No frame has run yet, so the start of a tween must place its screen itself; otherwise
        // the coming screen would show for a frame in the wrong place.
        EXPECT_FLOAT_EQ(X(c.leaving.id), c.leaving.from);  // both start at once
        EXPECT_FLOAT_EQ(X(c.coming.id), c.coming.from);
        EXPECT_TRUE(Visible(c.leaving.id));
        // Two frames are 0.25 s, half of the linear swipe: going forward, main is at -540 and
        // bundles at 540.
        Frames(2);
        EXPECT_FLOAT_EQ(X(c.leaving.id), (c.leaving.from + c.leaving.to) / 2);
        EXPECT_FLOAT_EQ(X(c.coming.id), (c.coming.from + c.coming.to) / 2);
        EXPECT_TRUE(Visible(c.leaving.id));  // until its tween ends
        Frames(2);
        EXPECT_FLOAT_EQ(X(c.leaving.id), c.leaving.to);
        EXPECT_FLOAT_EQ(X(c.coming.id), c.coming.to);
        EXPECT_TRUE(Invisible(c.leaving.id));
        EXPECT_TRUE(Visible(c.coming.id));
    }
}

// Calls the screens directly, so the manager's current screen and stack play no part. Main covers
// the swipe and bundles the fade.
TEST_F(NavigationTest, ImmediateAnimatedHideIsInvisibleAtOnce) {
    S("bundles")->hideTransition.animationType = Screen::TransitionInfo::Type::Fade;
    Start();
    for (const char* id : {"main", "bundles"}) {
        SCOPED_TRACE(id);
        S(id)->Show(false, true);
        EXPECT_TRUE(Visible(id));
        S(id)->Hide(false, true);
        EXPECT_TRUE(Invisible(id));
    }
    EXPECT_FLOAT_EQ(X("main"), -1080);  // the swipe jumped to its end
}

TEST_F(NavigationTest, AScreenShownAgainDuringItsHideStaysVisible) {
    for (const char* id : {"main", "bundles"})
        for (Screen::TransitionInfo* info : {&S(id)->showTransition, &S(id)->hideTransition})
            info->animationType = Screen::TransitionInfo::Type::Fade;
    Start();
    manager->Show("bundles");
    Frames(4);
    manager->Back();
    Frames(1);
    manager->Show("bundles");  // the running hide fade is taken over by the show
    // Six frames are 0.75 s. The interrupted hide had three frames left and the new show needs
    // four, so a hide still running would have ended by now and made the screen invisible.
    Frames(6);
    EXPECT_TRUE(Visible("bundles"));
    EXPECT_TRUE(Invisible("main"));
}

TEST_F(NavigationTest, TransitionsWithoutAnimationOnlySwitchVisibility) {
    // Only the two transitions used by this step are switched off. The hide of bundles still
    // swipes, so start-up moves it one width to the left, and a show without animation leaves the
    // position alone.
    for (Screen::TransitionInfo* info : {&S("bundles")->showTransition, &S("main")->hideTransition})
        info->animate = false;
    Start();
    manager->Show("bundles");
    EXPECT_TRUE(Visible("bundles"));
    EXPECT_TRUE(Invisible("main"));
    EXPECT_FLOAT_EQ(X("bundles"), -1080);  // left where its start-up hide put it
}

// The back key: the open popup first, then the back stack, then quitting on the home screen.
TEST_F(NavigationTest, BackKeyClosesPopupsFirstThenGoesBackThenQuits) {
    host::Node* popupRoot = scene.CreateNode("pack_locked_popup", canvas, false);
    PopupLayout::Build(*popupRoot, "Pack locked", "");
    auto* popup = popupRoot->AddComponent<Popup>();
    // Kept inactive until popupInfos is filled, as the fixture does with the screen manager.
    host::Node* popupManagerNode = scene.CreateNode("PopupManager", nullptr, false);
    auto* popups = popupManagerNode->AddComponent<PopupManager>();
    popups->popupInfos = {{"pack_locked", popup}};
    popupManagerNode->SetActive(true);
    Start();

    struct Case {
        const char* name;
        const char* screen;
        bool popupOpen, popupTakesKey;
        const char* screenAfter;
        bool quits, popupCloses;
    };
    // An open popup gets the key even when it refuses to close: it then stays shown, and neither
    // the stack nor the quit request changes. With no popup open, popupTakesKey has no effect.
    const Case cases[] = {
        {"home, nothing open", "main", false, true, "main", true, false},
        {"home, popup open", "main", true, true, "main", false, true},
        {"home, popup refusing", "main", true, false, "main", false, false},
        {"elsewhere, nothing open", "bundles", false, true, "main", false, false},
        {"elsewhere, popup open", "bundles", true, true, "bundles", false, true},
        {"elsewhere, popup refusing", "bundles", true, false, "bundles", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Does nothing in the home cases; otherwise it stacks main, so there is somewhere to go
        // back to.
        manager->Show(c.screen);
        popup->canAndroidBackClosePopup = c.popupTakesKey;
        if (c.popupOpen) popups->Show("pack_locked");
        Frames(4);
        // The request stays set until cleared, so it is wiped just before the press to tie the
        // result to this key alone.
        host::Application::ClearQuitRequest();

        host::Input::PressBack();
        scene.Tick(0.125f);
        EXPECT_EQ(host::Application::IsQuitRequested(), c.quits);
        EXPECT_EQ(manager->CurrentScreenId(), c.screenAfter);
        if (c.popupOpen) {
            // Closing is animated, so one frame after the key the popup is still on its way out
            // and not yet Hidden.
            EXPECT_EQ(popup->CurrentState(), c.popupCloses ? Popup::State::Hidding : Popup::State::Shown);
        }

        host::Application::ClearQuitRequest();
        // A popup that refused the key is still open and is hidden directly; one already closing
        // is left to finish. Together with Home() and the extra frames, this gives the next case a
        // settled home screen.
        if (popup->CurrentState() != Popup::State::Hidden && popup->CurrentState() != Popup::State::Hidding)
            popup->Hide(true);
        Frames(4);
        manager->Home();
        Frames(4);
    }
}

}  // namespace
}  // namespace Larkspur::navtest
