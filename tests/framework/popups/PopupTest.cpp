/*
 * Follows popups through Hidden, Showing, Shown and Hidding, and checks what the manager, the
 * closing callback and the standard layout do along the way. The fixture registers a fading and a
 * zooming popup, and tests open them by id, advance the scene by ticks and then read state, alpha
 * and scale. Animations there last 0.5 s and a default tick is 0.125 s, so two ticks reach the
 * middle and four reach the end. The manager's list of open ids decides what the back key closes,
 * and a popup shown directly is not on it.
 */
#include "framework/popups/Popup.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "host/platform/Display.h"
#include "host/render/TextLayout.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/Text.h"
#include "support/LogCapture.h"

namespace Larkspur {
namespace {

using State = Popup::State;

// Records what the base hands to its hooks.
struct TestPopup : Popup {
    // Holds the data of the last accepted Show; a refused one must leave it as it was.
    std::vector<std::any> shownWith;
    int showings = 0;
    int hidings = 0;

protected:
    void OnShowing(const std::vector<std::any>& inData) override {
        shownWith = inData;
        ++showings;
    }
    void OnHiding() override { ++hidings; }
};

// What the closing callback received.
struct Closing {
    // Counts the calls as well as keeping the arguments, so a callback that is reported twice or
    // not at all can be told apart.
    int calls = 0;
    bool cancelled = false;
    std::vector<std::any> data;
    PopupClosed Callback() {
        // Captures this object's address, so the Closing has to stay in place until the popup has
        // reported.
        return [this](bool c, std::vector<std::any> d) {
            ++calls;
            cancelled = c;
            data = std::move(d);
        };
    }
};

// Two popups in the standard look under a canvas, both registered with a manager.
struct PopupFixture : ::testing::Test {
    // Members are initialised in declaration order: the canvas needs the scene, and Make() needs
    // both. Moving the popups above them would use members that are not yet constructed.
    host::Scene scene;
    host::Node* canvas = scene.CreateNode("canvas");
    TestPopup* locked = Make("pack_locked_popup", Popup::AnimType::Fade);
    TestPopup* complete = Make("level_complete_popup", Popup::AnimType::Zoom);
    PopupManager* manager = nullptr;
    host::Node* lockedPanel = nullptr;

    PopupFixture() {
        canvas->AddComponent<host::Canvas>();
        // Created inactive and switched on last, so the manager's list is filled before its
        // start-up goes through it to hide the popups.
        host::Node* node = scene.CreateNode("popup_manager", nullptr, false);
        manager = node->AddComponent<PopupManager>();
        manager->popupInfos = {{"pack_locked", locked}, {"level_complete", complete}};
        node->SetActive(true);
    }

    TestPopup* Make(const char* name, Popup::AnimType anim) {
        host::Node* root = scene.CreateNode(name, canvas);
        // The look is built before the popup component is added, since ApplyStandardMotion
        // connects the two.
        PopupLook look = PopupLayout::Build(*root, name, "body");
        auto* popup = root->AddComponent<TestPopup>();
        PopupLayout::ApplyStandardMotion(*popup, look);
        // Set after ApplyStandardMotion, so these values are the ones in force whatever the
        // standard motion chose.
        popup->animType = anim;
        popup->animDuration = 0.5f;
        return popup;
    }

    float Alpha(Popup* p) { return p->GetNode().GetComponent<host::CanvasGroup>()->alpha; }
    host::Vec3 PanelScale(Popup* p) { return p->animContainer->localScale; }
    // Four default ticks add up to exactly 0.5, because 0.125 has an exact binary form; the checks
    // for the end state need no tolerance.
    void Run(int frames, float dt = 0.125f) {
        for (int i = 0; i < frames; ++i) scene.Tick(dt);
    }
};

TEST_F(PopupFixture, StartUpHidesEveryPopupAndUnknownIdsAreReported) {
    for (TestPopup* p : {locked, complete}) {
        EXPECT_FALSE(p->GetNode().ActiveSelf());
        EXPECT_EQ(Alpha(p), 0);
        EXPECT_EQ(p->CurrentState(), State::Hidden);
    }
    EXPECT_TRUE(manager->OpenPopupIds().empty());
    // False tells the caller that no popup used the key.
    EXPECT_FALSE(manager->CloseActivePopup());

    testsupport::LogCapture log;
    Closing closing;
    manager->Show("Pack_Locked", {}, closing.Callback());  // ids compare exactly
    EXPECT_EQ(log.Texts(host::LogLevel::Error),
              (std::vector<std::string>{"[PopupController] Popup with id Pack_Locked does not exist"}));
    // Eight ticks last twice as long as an animation, so a popup opened by mistake would show up.
    Run(8);
    EXPECT_EQ(closing.calls, 0);
    EXPECT_FALSE(locked->GetNode().ActiveSelf());
}

TEST_F(PopupFixture, FadeShowPassesTheDataAndEndsShown) {
    manager->Show("pack_locked", {std::any(7), std::any(std::string("seven"))});
    // State, alpha and data are already set when Show returns, before a tick has passed.
    EXPECT_EQ(locked->CurrentState(), State::Showing);
    EXPECT_TRUE(locked->GetNode().ActiveSelf());
    EXPECT_EQ(Alpha(locked), 0);
    ASSERT_EQ(locked->shownWith.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(locked->shownWith[0]), 7);
    EXPECT_EQ(std::any_cast<std::string>(locked->shownWith[1]), "seven");
    EXPECT_EQ(manager->OpenPopupIds(), (std::vector<std::string>{"pack_locked"}));

    // 0.25 s of 0.5 s gives an alpha of 0.5.
    Run(2);
    EXPECT_FLOAT_EQ(Alpha(locked), 0.5f);  // linear
    Run(2);
    EXPECT_EQ(Alpha(locked), 1);
    EXPECT_EQ(locked->CurrentState(), State::Shown);
    EXPECT_EQ(PanelScale(locked), host::Vec3(1, 1, 1));  // a fading popup leaves its panel alone
}

TEST_F(PopupFixture, ZoomShowOvershootsAndSettles) {
    manager->Show("level_complete");
    EXPECT_EQ(PanelScale(complete).x, 0);
    EXPECT_EQ(PanelScale(complete).y, 0);
    // Scale is sampled after each tick. The last sample must be exactly 1, so a peak above 1 has
    // to come from one of the first three.
    float peak = 0;
    for (int i = 0; i < 4; ++i) {
        // Still Showing before the fourth tick as well, so the change to Shown happens within that
        // tick.
        EXPECT_EQ(complete->CurrentState(), State::Showing);
        scene.Tick(0.125f);
        peak = std::max(peak, PanelScale(complete).x);
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_EQ(PanelScale(complete), host::Vec3(1, 1, 1));
    EXPECT_EQ(Alpha(complete), 1);
    EXPECT_EQ(complete->CurrentState(), State::Shown);
}

TEST_F(PopupFixture, HideReportsOnceAtTheStartAndFadesOutToHidden) {
    Closing closing;
    manager->Show("pack_locked", {}, closing.Callback());
    Run(4);
    locked->Hide(false, {std::any(3)});
    EXPECT_EQ(locked->CurrentState(), State::Hidding);
    // The callback, the hook and the removal from the open list all happen inside Hide, while the
    // popup is still visible.
    EXPECT_EQ(closing.calls, 1);
    EXPECT_FALSE(closing.cancelled);
    ASSERT_EQ(closing.data.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(closing.data[0]), 3);
    EXPECT_EQ(locked->hidings, 1);
    EXPECT_TRUE(manager->OpenPopupIds().empty());

    locked->Hide(true);  // a second close while fading out is ignored
    EXPECT_EQ(closing.calls, 1);
    EXPECT_EQ(locked->hidings, 1);
    // Halfway through the fade the node has to stay active, or there would be nothing left to
    // draw.
    Run(2);
    EXPECT_GT(Alpha(locked), 0);
    EXPECT_TRUE(locked->GetNode().ActiveSelf());
    Run(2);
    EXPECT_EQ(Alpha(locked), 0);
    EXPECT_EQ(locked->CurrentState(), State::Hidden);
    EXPECT_FALSE(locked->GetNode().ActiveSelf());
    locked->Hide(true);  // and so is one while hidden
    EXPECT_EQ(closing.calls, 1);
}

TEST_F(PopupFixture, HideDuringZoomStopsItWhereItIsAndFadesFromOpaque) {
    manager->Show("level_complete");
    // Stops at half of the zoom, where the scale is above 0 and the popup is not yet opaque.
    Run(2);
    const host::Vec3 reached = PanelScale(complete);
    ASSERT_GT(reached.x, 0);
    ASSERT_LT(Alpha(complete), 1);
    complete->Hide(true);
    // Hide sets full opacity at once, so the fade starts from 1 and not from the partial value
    // reached by the zoom.
    EXPECT_EQ(Alpha(complete), 1);
    // The zoom would have finished after these two ticks. An unchanged scale and a state other
    // than Shown prove that it was stopped and does not run on beneath the fade.
    Run(2);
    EXPECT_EQ(PanelScale(complete), reached);
    EXPECT_NE(complete->CurrentState(), State::Shown);
    Run(2);
    EXPECT_EQ(complete->CurrentState(), State::Hidden);
    EXPECT_EQ(PanelScale(complete), reached);  // not scaled back; the next showing starts from 0
}

TEST_F(PopupFixture, HideWithoutAnimationIsHiddenAfterOneFrame) {
    // Without a duration, alpha takes its final value inside Show or Hide, but the state still
    // needs one tick to follow.
    locked->animDuration = 0;
    manager->Show("pack_locked");
    EXPECT_EQ(Alpha(locked), 1);
    scene.Tick(0.016f);
    EXPECT_EQ(locked->CurrentState(), State::Shown);
    locked->Hide(true);
    EXPECT_EQ(Alpha(locked), 0);
    scene.Tick(0.016f);
    EXPECT_EQ(locked->CurrentState(), State::Hidden);
    EXPECT_FALSE(locked->GetNode().ActiveSelf());
}

TEST_F(PopupFixture, ShowingWhileNotHiddenIsRefusedAndKeepsTheFirstCallback) {
    Closing first, second, third;
    manager->Show("pack_locked", {std::any(1)}, first.Callback());
    // The second request is dropped whole: no hook call, no second list entry, no new data and no
    // new callback.
    manager->Show("pack_locked", {std::any(2)}, second.Callback());  // still showing
    EXPECT_EQ(locked->showings, 1);
    EXPECT_EQ(manager->OpenPopupIds(), (std::vector<std::string>{"pack_locked"}));
    Run(4);
    locked->Hide(true);
    EXPECT_EQ(first.calls, 1);

    // A request during the fade-out is not kept for later either. The popup goes on to Hidden and
    // its id is not listed again.
    manager->Show("pack_locked", {}, third.Callback());  // still fading out
    EXPECT_EQ(locked->CurrentState(), State::Hidding);
    EXPECT_TRUE(manager->OpenPopupIds().empty());
    Run(4);
    EXPECT_EQ(locked->CurrentState(), State::Hidden);
    EXPECT_FALSE(locked->GetNode().ActiveSelf());
    EXPECT_EQ(second.calls + third.calls, 0);
    // The data still comes from the first request, the only one that got through to the hook.
    EXPECT_EQ(std::any_cast<int>(locked->shownWith[0]), 1);
}

TEST_F(PopupFixture, BackKeyClosesTheTopPopupAsCancelled) {
    Closing lockedClosing, completeClosing;
    manager->Show("pack_locked", {}, lockedClosing.Callback());
    manager->Show("level_complete", {}, completeClosing.Callback());
    Run(4);
    // Ids are listed in opening order, so the last one is the popup on top.
    EXPECT_EQ(manager->OpenPopupIds(), (std::vector<std::string>{"pack_locked", "level_complete"}));

    EXPECT_TRUE(manager->CloseActivePopup());
    EXPECT_EQ(completeClosing.calls, 1);
    EXPECT_TRUE(completeClosing.cancelled);
    EXPECT_TRUE(completeClosing.data.empty());
    EXPECT_EQ(lockedClosing.calls, 0);
    EXPECT_EQ(manager->OpenPopupIds(), (std::vector<std::string>{"pack_locked"}));

    // A popup that refuses the key still consumes it.
    locked->canAndroidBackClosePopup = false;
    // True although nothing closes: the caller must not go on to treat the key as its own, for
    // example by leaving the screen underneath.
    EXPECT_TRUE(manager->CloseActivePopup());
    EXPECT_EQ(lockedClosing.calls, 0);
    EXPECT_EQ(locked->CurrentState(), State::Shown);

    locked->canAndroidBackClosePopup = true;
    EXPECT_TRUE(manager->CloseActivePopup());
    EXPECT_EQ(lockedClosing.calls, 1);
    EXPECT_TRUE(lockedClosing.cancelled);
    EXPECT_FALSE(manager->CloseActivePopup());
}

TEST_F(PopupFixture, PopupShownDirectlyIgnoresTheBackKey) {
    // Going round the manager leaves the popup off the open list, and that list is where
    // CloseActivePopup looks.
    locked->Show();
    Run(4);
    EXPECT_EQ(locked->CurrentState(), State::Shown);
    EXPECT_FALSE(manager->CloseActivePopup());
    EXPECT_EQ(locked->CurrentState(), State::Shown);
    locked->Hide(true);  // its own close still works, with nobody to tell
    EXPECT_EQ(locked->CurrentState(), State::Hidding);
}

TEST_F(PopupFixture, HideWithActionReportsExactlyTheAction) {
    Closing closing;
    manager->Show("level_complete", {}, closing.Callback());
    Run(4);
    complete->HideWithAction("replay");
    EXPECT_EQ(closing.calls, 1);
    EXPECT_FALSE(closing.cancelled);
    ASSERT_EQ(closing.data.size(), 1u);
    // std::any_cast demands the exact stored type, so the action must arrive as a std::string; a
    // const char* would throw here.
    EXPECT_EQ(std::any_cast<std::string>(closing.data[0]), "replay");
}

TEST_F(PopupFixture, CallbackMayOpenAnotherPopupWhileThisOneIsStillListed) {
    std::vector<std::string> openDuringCallback;
    // The closing popup is still listed while this runs, and another id is added after it. Removal
    // therefore has to go by id: dropping the last entry would take level_complete and leave
    // pack_locked.
    manager->Show("pack_locked", {}, [&](bool, const std::vector<std::any>&) {
        openDuringCallback = manager->OpenPopupIds();
        manager->Show("level_complete");
    });
    Run(4);
    EXPECT_TRUE(manager->CloseActivePopup());
    EXPECT_EQ(openDuringCallback, (std::vector<std::string>{"pack_locked"}));
    EXPECT_EQ(manager->OpenPopupIds(), (std::vector<std::string>{"level_complete"}));
}

TEST_F(PopupFixture, StandardLookBlocksWhatIsBehindAndItsButtonsTakeRealPresses) {
    // A fixed display size keeps the press positions the same from run to run.
    host::Display::Set(1080, 1920, 160);
    int behindClicks = 0;
    host::Node* behind = scene.CreateNode("behind", canvas);
    behind->Transform().Place({0.5f, 0.1f}, {0.5f, 0.5f}, {0, 0}, {400, 140});
    behind->AddComponent<host::Image>();
    behind->AddComponent<host::Button>()->onClick.Add([&] { ++behindClicks; });

    host::Node* root = scene.CreateNode("reward_popup", canvas, false);
    PopupLook look = PopupLayout::Build(*root, "Reward", "");
    EXPECT_EQ(look.title->text, "Reward");
    EXPECT_FALSE(look.body->GetNode().ActiveSelf());
    auto* popup = root->AddComponent<Popup>();
    PopupLayout::ApplyStandardMotion(*popup, look);
    host::Button* ok = PopupLayout::AddButton(look, "reward_ok", "OK");
    ok->onClick.Add([popup] { popup->Hide(false); });
    // No manager holds this popup, so the test has to prepare it by hand before Show.
    popup->Initialize();
    host::PointerRouter router(scene);
    // Presses and releases pointer 0 at the node's centre, so the router decides which node
    // receives it, unlike onClick.Invoke().
    auto click = [&](host::Node* node) {
        const host::Vec2 at = node->Transform().WorldRect().Center();
        router.Press(0, at);
        router.Release(0, at);
    };
    // Proves that the button can be reached before the popup opens; without this the unchanged
    // count below would mean little.
    click(behind);
    EXPECT_EQ(behindClicks, 1);

    popup->Show();
    Run(4);
    EXPECT_EQ(look.panel->Width(), PopupLayout::kPanelWidth);
    click(behind);
    EXPECT_EQ(behindClicks, 1);
    click(&ok->GetNode());
    EXPECT_EQ(popup->CurrentState(), State::Hidding);
}

TEST_F(PopupFixture, ALongBodyMakesThePanelTallerInsteadOfRunningOutOfItsBox) {
    host::Display::Set(720, 1280, 160);  // a canvas scale below 1: the text is measured as drawn
    const std::string sentence = "Every level of this game stays free to play. ";
    struct Case {
        std::string body;
        bool grows;
    };
    const Case cases[] = {{"Short.", false}, {sentence + sentence + sentence + sentence + sentence, true}};
    // Filled by the short case and read by the long one, so the short case has to come first.
    float shortPanel = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        host::Node* root = scene.CreateNode("info_popup", canvas);
        PopupLook look = PopupLayout::Build(*root, "Info", c.body);
        PopupLayout::AddButton(look, "info_ok", "OK");
        Run(2);
        host::RectTransform& body = look.body->GetNode().Transform();
        // Body sizes are in canvas units, while the text is laid out in drawn pixels, hence the
        // multiplication by the scale factor.
        const float scale = host::FindCanvas(*root)->ScaleFactor();
        const auto layout =
            host::TextLayout::Build(c.body, look.body->color, host::TextStyle::For(*look.body, scale),
                                    {body.Width() * scale, body.Height() * scale});
        EXPECT_LE(layout.size.y, body.Height() * scale + 0.5f) << layout.lineCount << " lines";
        if (!c.grows) {
            EXPECT_EQ(body.Height(), 180) << "room for three lines stays";
            shortPanel = look.panel->Height();
        } else {
            EXPECT_GT(layout.lineCount, 3);
            // The panel must gain just what the body gains: a body of 300 would make it 120 taller
            // than the short one.
            EXPECT_NEAR(look.panel->Height() - shortPanel, body.Height() - 180, 0.5f)
                << "the panel grows with it";
        }
        // Removes this popup before the next case builds its own under the same canvas.
        scene.Destroy(root);
    }
}

}  // namespace
}  // namespace Larkspur
