/*
 * Builds a fresh scene for each test in which a real screen manager drives screens that write down
 * their own calls. The constructor fills in the screens while the manager's node is inactive and
 * activates it last; Start() then runs the first frame. After that a test acts through the
 * manager, moves time on with Frames(), and reads the outcome from the recorded calls, the
 * switches and each screen's canvas group and position.
 */
#pragma once
// The four screens of the game ("main", "bundles", "pack_levels", "game") under a canvas at scale
// 1, each recording how it is shown and hidden, registered with a screen manager that starts on
// the first frame. Screens swipe by default; a test changes the transitions before Start().
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/navigation/Screen.h"
#include "framework/navigation/ScreenManager.h"
#include "host/platform/Display.h"
#include "host/scene/Scene.h"
#include "host/services/PushServiceLocal.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"

namespace Larkspur::navtest {

// The base class does its work before the entry is added, so a recorded call is one that has
// returned.
struct RecordingScreen : Screen {
    std::vector<std::string> calls;  // "show", "show back", "hide", "hide back", with " now" when immediate
    int initialized = 0;

    void Initialize() override {
        Screen::Initialize();
        ++initialized;
    }
    void Show(bool back, bool immediate) override {
        Screen::Show(back, immediate);
        calls.push_back(Name("show", back, immediate));
    }
    void Hide(bool back, bool immediate) override {
        Screen::Hide(back, immediate);
        calls.push_back(Name("hide", back, immediate));
    }
    // The order of the suffixes is fixed because tests compare whole strings: Name("hide", true,
    // true) gives "hide back now".
    static std::string Name(const char* what, bool back, bool immediate) {
        return std::string(what) + (back ? " back" : "") + (immediate ? " now" : "");
    }
};

class NavigationTest : public ::testing::Test {
protected:
    static constexpr float kSwipe = 0.5f;  // seconds

    NavigationTest() {
        // With the canvas at scale 1, a stretched screen is 1080 units wide, which is the distance
        // the swipe tests expect.
        host::Display::Set(1080, 1920, 320);
        // Installed before the manager exists, so that its start-up talks to this instance and
        // tests can script the answers.
        push = host::LocalPushService::InstallNew();
        canvas->AddComponent<host::Canvas>();
        // Created inactive, so the manager cannot start before its screen list is full.
        managerNode = scene.CreateNode("ScreenManager", nullptr, false);
        manager = managerNode->AddComponent<ScreenManager>();
        for (const char* id : {"main", "bundles", "pack_levels", "game"}) {
            host::Node* node = scene.CreateNode(std::string(id) + "_screen", canvas, false);
            node->Transform().StretchToParent();
            auto* screen = node->AddComponent<RecordingScreen>();
            screen->id = id;
            for (Screen::TransitionInfo* info : {&screen->showTransition, &screen->hideTransition}) {
                info->animate = true;
                info->animationType = Screen::TransitionInfo::Type::Swipe;
                info->animationDuration = kSwipe;
                info->animationStyle = UIAnimation::Style::Linear;
            }
            screens[id] = screen;
            manager->screens.push_back(screen);
        }
        managerNode->SetActive(true);
        manager->OnSwitchingScreens.Add(
            [this](const std::string& from, const std::string& to) { switches.emplace_back(from, to); });
    }

    // The manager's start-up, on the first frame.
    void Start() { scene.Tick(0.01f); }
    // The default step is a quarter of kSwipe: two frames reach the middle of a swipe and four its
    // end. Both values are exact in binary, so no rounding leaves a tween just short of its end.
    void Frames(int count, float dt = 0.125f) {
        for (int i = 0; i < count; ++i) scene.Tick(dt);
    }

    RecordingScreen* S(const std::string& id) { return screens.at(id); }
    // The fixture does not add this group itself; tests ask for it only after Start().
    host::CanvasGroup* Group(const std::string& id) {
        return S(id)->GetNode().GetComponent<host::CanvasGroup>();
    }
    // Not the opposite of Invisible(): halfway through a fade a screen is neither, so assert the
    // one that is meant instead of negating the other.
    bool Visible(const std::string& id) {
        host::CanvasGroup* g = Group(id);
        return g->alpha == 1 && g->interactable && g->blocksRaycasts;
    }
    bool Invisible(const std::string& id) {
        host::CanvasGroup* g = Group(id);
        return g->alpha == 0 && !g->interactable && !g->blocksRaycasts;
    }
    float X(const std::string& id) { return S(id)->GetNode().Transform().anchoredPosition.x; }
    using Stack = std::vector<std::string>;

    host::Scene scene;
    std::shared_ptr<host::LocalPushService> push;
    // Members are initialised in the order of declaration, so the scene must stay above this line.
    host::Node* canvas = scene.CreateNode("canvas");
    host::Node* managerNode = nullptr;
    ScreenManager* manager = nullptr;
    std::map<std::string, RecordingScreen*> screens;
    std::vector<std::pair<std::string, std::string>> switches;
};

}  // namespace Larkspur::navtest
