#pragma once
// ScreenManager: the scene singleton that owns the screen registry, shows one screen at a time,
// keeps the back stack of screen ids, answers the device's back key (the top popup first, then
// the back stack, then quitting on the home screen), opens the store pages and registers the
// app with the push-message service at start.
//
// Navigation never waits for a transition: the old screen's hide and the new one's show run
// side by side, and navigating again mid-transition is fine.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/pools/SingletonComponent.h"
#include "host/scene/Callback.h"
#include "host/scene/Ref.h"
#include "host/services/PushService.h"

namespace Larkspur {

class Screen;

class ScreenManager : public SingletonComponent<ScreenManager> {
public:
    host::PushDependencyStatus dependencyStatus = host::PushDependencyStatus::UnavailableOther;
    std::string topic = "TestTopic";
    std::string homeScreenId = "main";
    // The registry, set up with the scene; the first screen with an id wins.
    std::vector<host::Ref<Screen>> screens;
    // The store pages RateUs and MoreGames open, set up with the scene.
    std::string rateUsUrl;
    std::string moreGamesUrl;

    // (fromScreenId, toScreenId) whenever one screen replaces another.
    host::Callback<const std::string&, const std::string&> OnSwitchingScreens;
    // After every screen change, the first one included.
    host::Callback<const std::string&> OnShowingScreen;

    // Forward navigation, unless the screen is already current (then nothing at all happens).
    void Show(const std::string& screenId);
    void Back();
    // Back to the named screen if it is on the stack (dropping those above it), else home.
    void BackTo(const std::string& screenId);
    // Home, emptying the back stack; nothing when home is current.
    void Home();

    const std::string& HomeScreenId() const { return homeScreenId; }
    // Empty before start-up.
    std::string CurrentScreenId() const;
    // Bottom first; the last id is the one Back returns to.
    const std::vector<std::string>& BackStack() const { return backStack_; }

    void RateUs();
    void MoreGames();
    void ToggleTokenOnInit();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void OnMessageReceived(host::PushService& sender, const host::PushMessage& message);
    virtual void OnTokenReceived(host::PushService& sender, const std::string& token);

private:
    void Show(const std::string& screenId, bool back, bool immediate);
    void ClearBackStack() { backStack_.clear(); }
    Screen* GetScreenById(std::string_view id) const;
    void InitializePushMessaging();
    void DebugLog(const std::string& text) const;
    void LogTaskCompletion(const host::PushTask<>& task, const std::string& operation) const;

    std::vector<std::string> backStack_;
    host::Ref<Screen> currentScreen_;
    // The service the handlers were added to, so they come off the same one.
    std::shared_ptr<host::PushService> pushService_;
};

}  // namespace Larkspur
