/*
 * Moves between the registered screens, keeps the ids to go back to, and connects the app to push
 * messages. Start prepares and hides each screen, shows home, then begins an asynchronous
 * dependency check whose success leads to InitializePushMessaging. The public navigation calls end
 * in the private Show, where the back flag both sets the swipe direction and decides whether the
 * screen being left goes on the stack. Push results come back on the main thread through weak
 * references, because the manager may be gone by then.
 */
#include "framework/navigation/ScreenManager.h"

#include <algorithm>

#include "framework/navigation/Screen.h"
#include "framework/popups/PopupManager.h"
#include "host/platform/Application.h"
#include "host/platform/Input.h"
#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/ui/CanvasGroup.h"

namespace Larkspur {

namespace {

// The registration token is a credential: only a short prefix goes to the log.
std::string Shortened(const std::string& token) {
    // At most half of the token is kept: 4 characters give 2, while 12 or more give 6.
    size_t keep = std::min<size_t>(6, token.size() / 2);
    return token.substr(0, keep) + "...";
}

}  // namespace

// Also empty when the current screen has been destroyed, since the reference then yields null.
std::string ScreenManager::CurrentScreenId() const {
    Screen* current = currentScreen_.Get();
    return current != nullptr ? current->Id() : std::string();
}

void ScreenManager::Start() {
    backStack_.clear();
    for (const host::Ref<Screen>& ref : screens) {
        Screen* screen = ref.Get();
        if (screen == nullptr) continue;
        // Screen::SetVisible writes to the canvas group without a null check, so the group has to
        // exist before the Hide below.
        if (screen->GetComponent<host::CanvasGroup>() == nullptr)
            screen->GetNode().AddComponent<host::CanvasGroup>();
        screen->Initialize();
        screen->GetNode().SetActive(true);
        screen->Hide(false, true);
    }
    // No screen is current yet, so this puts nothing on the back stack and raises OnShowingScreen
    // but not OnSwitchingScreens.
    Show(homeScreenId, false, true);

    host::Ref<ScreenManager> self(this);
    host::PushService::Get().CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [self](const host::PushTask<host::PushDependencyStatus>& task) {
            ScreenManager* manager = self.Get();
            if (manager == nullptr) return;
            manager->dependencyStatus = task.GetResult();
            if (manager->dependencyStatus == host::PushDependencyStatus::Available) {
                manager->InitializePushMessaging();
            } else {
                host::Log::Error(std::string("Could not resolve all push service dependencies: ") +
                                 host::PushDependencyStatusName(manager->dependencyStatus));
            }
        });
}

void ScreenManager::Update() {
    if (!host::Input::BackKeyDown()) return;
    if (PopupManager::Exists() && PopupManager::Instance()->CloseActivePopup()) return;
    // Tested before the back stack, so the key quits on the home screen even when forward
    // navigation to home has left ids on the stack.
    if (CurrentScreenId() == homeScreenId) {
        host::Application::Quit();
        return;
    }
    Back();
}

void ScreenManager::OnDestroy() {
    // Null unless the dependency check succeeded, in which case there are handlers to remove.
    if (!pushService_) return;
    pushService_->MessageReceived.Remove(this, &ScreenManager::OnMessageReceived);
    pushService_->TokenReceived.Remove(this, &ScreenManager::OnTokenReceived);
    pushService_.reset();
}

void ScreenManager::Show(const std::string& screenId) {
    if (CurrentScreenId() == screenId) return;
    Show(screenId, false, false);
}

void ScreenManager::Back() {
    if (backStack_.empty()) {
        host::Log::Warning("[ScreenController] There is no screen on the back stack to go back to.");
        return;
    }
    // Copied because pop_back destroys the string in the stack. The screen being left is not
    // pushed, so each Back shortens the stack by one.
    std::string screenId = backStack_.back();
    backStack_.pop_back();
    Show(screenId, true, false);
}

// With a stack of main, a, b, BackTo("main") drops b and a, then Back pops main and shows it. If
// the id is not found the whole stack has been dropped by the time Home runs.
void ScreenManager::BackTo(const std::string& screenId) {
    while (!backStack_.empty()) {
        if (backStack_.back() == screenId) {
            Back();
            return;
        }
        backStack_.pop_back();
    }
    Home();
}

void ScreenManager::Home() {
    if (CurrentScreenId() == homeScreenId) return;
    // Passing back as true keeps the screen being left off the stack; the older ids are cleared
    // afterwards.
    Show(homeScreenId, true, false);
    ClearBackStack();
}

void ScreenManager::Show(const std::string& screenId, bool back, bool immediate) {
    host::Log::Info("[ScreenController] Showing screen " + screenId);
    // Looked up before anything is hidden, so an unknown id leaves the current screen and the back
    // stack as they were.
    Screen* screen = GetScreenById(screenId);
    if (screen == nullptr) {
        host::Log::Error("[ScreenController] Could not find screen with the given screenId: " + screenId);
        return;
    }
    if (Screen* current = currentScreen_.Get()) {
        // Copied: a handler below may navigate again.
        std::string fromId = current->Id();
        current->Hide(back, immediate);
        if (!back) backStack_.push_back(fromId);
        // Handlers run after the stack has changed but before currentScreen_ has, so
        // CurrentScreenId() still gives the old screen here; in OnShowingScreen it gives the new
        // one.
        OnSwitchingScreens.Invoke(fromId, screenId);
    }
    screen->Show(back, immediate);
    currentScreen_ = screen;
    OnShowingScreen.Invoke(screenId);
}

Screen* ScreenManager::GetScreenById(std::string_view id) const {
    for (const host::Ref<Screen>& ref : screens)
        if (Screen* screen = ref.Get(); screen != nullptr && screen->Id() == id) return screen;
    host::Log::Error("[ScreenTransitionController] No Screen exists with the id " + std::string(id));
    return nullptr;
}

void ScreenManager::RateUs() {
    host::Application::OpenURL(rateUsUrl);
}

void ScreenManager::MoreGames() {
    host::Application::OpenURL(moreGamesUrl);
}

void ScreenManager::ToggleTokenOnInit() {
    host::PushService& service = host::PushService::Get();
    // The present value is read from the service each time, so the manager has no copy to keep in
    // step.
    bool enabled = !service.TokenRegistrationOnInitEnabled();
    service.SetTokenRegistrationOnInitEnabled(enabled);
    DebugLog(std::string("Set TokenRegistrationOnInitEnabled to ") + (enabled ? "True" : "False"));
}

void ScreenManager::InitializePushMessaging() {
    pushService_ = host::PushService::Shared();
    host::PushService& service = *pushService_;
    DebugLog("Enabling data collection.");
    service.SetAnalyticsCollectionEnabled(true);
    DebugLog("Set user properties.");
    service.SetUserProperty("sign_up_method", "Google");
    service.SetUserProperty("user_id", "user_1");

    // The handlers go on before the subscription and permission requests, so that a token or
    // message arriving in the meantime is received.
    service.MessageReceived.Add(this, &ScreenManager::OnMessageReceived);
    service.TokenReceived.Add(this, &ScreenManager::OnTokenReceived);
    DebugLog("Push messaging initialized.");

    host::Ref<ScreenManager> self(this);
    service.SubscribeAsync(topic).ContinueWithOnMainThread([self](const host::PushTask<>& task) {
        if (self) self->LogTaskCompletion(task, "SubscribeAsync");
    });
    service.RequestPermissionAsync().ContinueWithOnMainThread([self](const host::PushTask<>& task) {
        if (self) self->LogTaskCompletion(task, "RequestPermissionAsync");
    });
}

void ScreenManager::OnTokenReceived(host::PushService& /*sender*/, const std::string& token) {
    DebugLog("Received Registration Token: " + Shortened(token));
}

void ScreenManager::OnMessageReceived(host::PushService& /*sender*/, const host::PushMessage& message) {
    DebugLog("Received a new message");
    // The notification part is optional, so it is tested before its fields are read.
    if (message.notification) {
        DebugLog("title: " + message.notification->title);
        DebugLog("body: " + message.notification->body);
        DebugLog("android channel_id: " + message.notification->androidChannelId);
    }
    DebugLog("from: " + message.from);
    if (!message.link.empty()) DebugLog("link: " + message.link);
    if (!message.data.empty()) {
        DebugLog("data:");
        for (const auto& [key, value] : message.data) DebugLog("  " + key + ": " + value);
    }
}

void ScreenManager::DebugLog(const std::string& text) const {
    host::Log::Info(text);
}

void ScreenManager::LogTaskCompletion(const host::PushTask<>& task, const std::string& operation) const {
    // Cancellation and failure are tested first, so "completed" is logged only for a task that had
    // neither; a task in none of the three states logs nothing.
    if (task.IsCanceled())
        DebugLog(operation + " canceled.");
    else if (task.IsFaulted())
        DebugLog(operation + " encountered an error: " + task.Error());
    else if (task.IsCompleted())
        DebugLog(operation + " completed.");
}

}  // namespace Larkspur
