/*
 * Decides whether ads may start, creates one handler per selected network and routes the game's
 * requests and the handlers' events between the two. Awake restores the saved consent and
 * registers the single instance; Start then goes to InitializeAds, by way of a location check if
 * that can settle whether consent is needed. InitializeAds may stop for lack of consent, and
 * SetConsentStatus calls it again once an answer exists. After that each request looks up the
 * handler of its kind, and each failed load may schedule a delayed retry. The consent status, the
 * handler list and one retry handle per kind are the state these paths share.
 */
#include "ads/MobileAdsManager.h"

#include <memory>

#include "ads/AdMobNetworkHandler.h"
#include "ads/VantorAdsNetworkHandler.h"
#include "framework/log/Logger.h"
#include "framework/popups/PopupManager.h"
#include "framework/save/SaveManager.h"
#include "host/scene/Ref.h"
#include "host/scene/Scene.h"
#include "host/services/Json.h"
#include "host/services/WebClient.h"

namespace Larkspur {

namespace {

// Holds the one registered manager. The static initialiser adds the teardown hook once, on first
// use, and the hook empties the reference so that a later scene starts without a manager.
host::Ref<MobileAdsManager>& Registered() {
    static host::Ref<MobileAdsManager> instance;
    static const bool hookAdded = [] {
        host::Scene::AddTeardownHook([] { instance.Reset(); });
        return true;
    }();
    (void)hookAdded;
    return instance;
}

void Log(const std::string& message) {
    Logger::Log(MobileAdsManager::kLogTag, message);
}
void LogWarning(const std::string& message) {
    Logger::LogWarning(MobileAdsManager::kLogTag, message);
}
void LogError(const std::string& message) {
    Logger::LogError(MobileAdsManager::kLogTag, message);
}

const MobileAdsSettings& Settings() {
    return MobileAdsSettings::Instance();
}

}  // namespace

// These values are read when they are needed, at a failed load or when consent is missing, so a
// later call affects the failures and questions that follow it.
void MobileAdsManager::ApplySetup(const MobileAdsSettings::ManagerSetup& setup) {
    retryLoadIfFailed = setup.retryLoadIfFailed;
    retryWaitTime = setup.retryWaitTime;
    showConsentPopup = setup.showConsentPopup;
    consentPopupId = setup.consentPopupId;
}

// Tries the registered manager, then one already in the scene that has not been set up, and
// creates one last. Null when there is no current scene, so callers have to check.
MobileAdsManager* MobileAdsManager::Instance() {
    if (MobileAdsManager* manager = Registered().Get()) {
        return manager;
    }
    host::Scene* scene = host::Scene::Current();
    if (scene == nullptr) {
        return nullptr;
    }
    if (auto* found = scene->FindObjectOfType<MobileAdsManager>()) {
        found->SetupInstance();
    } else {
        // Its creation step sets it up.
        scene->CreateNode("MobileAdsManager")->AddComponent<MobileAdsManager>();
    }
    return Registered().Get();
}

// Looks without creating, unlike Instance().
bool MobileAdsManager::Exists() {
    return Registered().Get() != nullptr;
}

void MobileAdsManager::Awake() {
    if (SaveManager* saves = SaveManager::Instance()) {
        saves->Register(this);
        // The saved choice has to be in place before Start, which reads it to decide between the
        // location check and going straight to InitializeAds.
        LoadSave();
    }
    SetupInstance();
}

// Can be reached both from Instance() and from Awake, so a repeated call returns at once.
void MobileAdsManager::SetupInstance() {
    if (isInstanceInitialized_) {
        return;
    }
    MobileAdsManager* current = Registered().Get();
    // The duplicate leaves with isInstanceInitialized_ still false, which makes its Start and
    // InitializeAds do nothing until it is destroyed.
    if (current != nullptr && current != this) {
        Log("There is already an instance of MobileAdsManager in the scene, destroying second instance now.");
        GetScene().Destroy(this);
        return;
    }
    Log("Initializing instance");
    Registered() = this;
    BannerInsets::Register(this, Life());
    isInstanceInitialized_ = true;
}

SaveMap MobileAdsManager::Save() {
    // Stored as the number of the enumerator: 1 for personalised, 2 for non-personalised. The int
    // overload of SetConsentStatus counts differently, with 0 for non-personalised.
    return SaveMap{{"consent_status", static_cast<int>(consentStatus_)}};
}

// False when there is no save manager or no valid record; consentStatus_ then keeps the value it
// had. A stored 2 becomes NonPersonalized, while a stored 3 is out of range and becomes Unknown.
bool MobileAdsManager::LoadSave() {
    SaveManager* saves = SaveManager::Instance();
    if (saves == nullptr) {
        return false;
    }
    host::JsonNode record = saves->LoadSave(*this);
    if (!record.IsValid()) {
        return false;
    }
    const int stored = record["consent_status"].AsInt();
    // A value no build ever wrote counts as no choice, so the user is asked again.
    const bool known = stored >= static_cast<int>(ConsentType::Unknown) &&
                       stored <= static_cast<int>(ConsentType::NonPersonalized);
    consentStatus_ = known ? static_cast<ConsentType>(stored) : ConsentType::Unknown;
    return true;
}

void MobileAdsManager::Start() {
    if (!isInstanceInitialized_) {
        return;
    }
    // The location matters only while no choice is stored. With a known status InitializeAds goes
    // ahead wherever the user is, so the request is skipped.
    if (consentStatus_ == ConsentType::Unknown &&
        Settings().consentSetting == ConsentSetting::RequireOnlyInEEA) {
        Log(std::string("User consent is unknown and the consent setting is \"") +
            ConsentSettingName(ConsentSetting::RequireOnlyInEEA) + "\", checking is user is in EEA now...");
        StartRoutine(CheckUserLocation());
    } else {
        InitializeAds();
    }
}

// Runs as a routine and ends in InitializeAds whatever the outcome. If the user answers the
// consent question while the request is pending, ads may already be running by then, and the
// second call returns at its guard.
host::Routine MobileAdsManager::CheckUserLocation() {
    const MobileAdsSettings& settings = Settings();
    host::WebRequestOptions options;
    options.connectTimeoutMs = settings.locationCheckConnectTimeoutMs;
    options.totalTimeoutMs = settings.locationCheckTimeoutMs;
    // The request runs on its own thread; the game keeps drawing while it is polled here.
    std::shared_ptr<host::WebRequest> request = host::WebRequest::Get(settings.locationCheckUrl, options);
    while (!request->IsDone()) {
        co_await host::NextFrame{};
    }

    // Stays Unknown on a request error, on text that is not a JSON object and on a missing or
    // non-boolean field. InitializeAds then requires consent, as it does inside the EEA.
    UserLocation location = UserLocation::Unknown;
    if (request->HasError()) {
        Log("Error when checking users location, error: " + request->Error());
    } else {
        host::JsonNode root = host::JsonNode::Parse(request->Text());
        host::JsonNode inEea = root["is_request_in_eea_or_unknown"];
        if (root.IsObject() && inEea.IsBool()) {
            // The field is also true when the service cannot tell, so InEEA here includes that
            // case.
            location = inEea.AsBool() ? UserLocation::InEEA : UserLocation::NotInEEA;
        } else {
            Log("Could not parse response, invalid or unexpected format");
        }
    }
    userLocation_ = location;
    Log(std::string("User location: ") + UserLocationName(location));
    InitializeAds();
    request.reset();
}

// The master switch: each of the three kinds below needs both this and its own setting.
bool MobileAdsManager::AreAdsEnabled() const {
    return Settings().adsEnabled;
}
bool MobileAdsManager::AreBannerAdsEnabled() const {
    return AreAdsEnabled() && Settings().AreBannerAdsEnabled();
}
bool MobileAdsManager::AreInterstitialAdsEnabled() const {
    return AreAdsEnabled() && Settings().AreInterstitialAdsEnabled();
}
bool MobileAdsManager::AreRewardAdsEnabled() const {
    return AreAdsEnabled() && Settings().AreRewardAdsEnabled();
}

// May be called repeatedly. Each early return leaves isAdsInitialized_ false, so a later call,
// such as the one from SetConsentStatus, can still succeed.
void MobileAdsManager::InitializeAds() {
    if (!isInstanceInitialized_ || isAdsInitialized_) {
        return;
    }
    Log("Initializing ads");
    if (!AreAdsEnabled()) {
        Log("Ads are not enabled in settings, ads will not be initialized or requested");
        return;
    }
    const ConsentSetting setting = Settings().consentSetting;
    // An unknown location counts as inside.
    const bool consentRequired =
        setting == ConsentSetting::RequireAll ||
        (setting == ConsentSetting::RequireOnlyInEEA && userLocation_ != UserLocation::NotInEEA);
    if (consentRequired && consentStatus_ == ConsentType::Unknown) {
        Log("Consent is required and has not been given, ads will not be initialized or requested");
        // Either way ads stay off; the popup only offers a way to answer, and its answer comes
        // back through SetConsentStatus.
        if (showConsentPopup && PopupManager::Exists()) {
            PopupManager::Instance()->Show(consentPopupId);
        }
        return;
    }
    if (consentRequired) {
        Log(std::string("Consent type is set to: ") + ConsentTypeName(consentStatus_));
    }
    CreateNetworkHandlers();
    isAdsInitialized_ = true;
    OnInitialized.Invoke();
}

// Works in two passes. All kinds are assigned first, so a network that serves several of them gets
// one handler with every flag set and every listener attached before it is initialised.
void MobileAdsManager::CreateNetworkHandlers() {
    networkHandlers_.clear();
    const MobileAdsSettings& settings = Settings();
    if (AreBannerAdsEnabled()) {
        AssignKind(Kind::Banner, settings.SelectedBannerAdNetworkId());
    }
    if (AreInterstitialAdsEnabled()) {
        AssignKind(Kind::Interstitial, settings.SelectedInterstitialAdNetworkId());
    }
    if (AreRewardAdsEnabled()) {
        AssignKind(Kind::Reward, settings.SelectedRewardAdNetworkId());
    }
    for (auto& [id, handler] : networkHandlers_) {
        // Given before Initialize, so the status is merely stored and is there for the handler's
        // first ad request.
        handler->SetConsentStatus(consentStatus_);
        handler->Initialize();
    }
}

// Returns the handler already made for this network, if any, so two kinds on one network share it.
// On an unknown id it returns null and explains why in `failure`.
AdNetworkHandler* MobileAdsManager::GetOrCreateHandler(const std::string& networkId, std::string& failure) {
    if (AdNetworkHandler* existing = HandlerFor(networkId)) {
        return existing;
    }
    std::unique_ptr<AdNetworkHandler> handler;
    if (networkId == MobileAdsSettings::AdMobNetworkId) {
        handler = std::make_unique<AdMobNetworkHandler>();
    } else if (networkId == MobileAdsSettings::VantorAdsNetworkId) {
        handler = std::make_unique<VantorAdsNetworkHandler>();
    } else {
        failure = "Unknown ad network id: " + networkId;
        return nullptr;
    }
    networkHandlers_.emplace_back(networkId, std::move(handler));
    // The list owns the handler through a unique_ptr, so this pointer stays good when further
    // entries are added.
    return networkHandlers_.back().second.get();
}

AdNetworkHandler* MobileAdsManager::HandlerFor(const std::string& networkId) const {
    for (const auto& [id, handler] : networkHandlers_) {
        if (id == networkId) {
            return handler.get();
        }
    }
    // Null means no enabled kind was assigned to this network, or that its id was unknown.
    return nullptr;
}

// Switches one kind on in the handler and connects that kind's events to the manager's. Call it
// once per kind for each new handler list, as a second call would attach the listeners again and
// forward every event twice.
void MobileAdsManager::AssignKind(Kind kind, const std::string& networkId) {
    std::string failure;
    AdNetworkHandler* handler = GetOrCreateHandler(networkId, failure);
    if (handler == nullptr) {
        const char* name = kind == Kind::Banner         ? "banner"
                           : kind == Kind::Interstitial ? "interstitial"
                                                        : "reward";
        LogError(std::string("Could not create ") + name + " AdNetworkHandler: " + failure);
        // Only this kind is lost. Later requests for it find no handler and log that it is not
        // enabled.
        return;
    }
    switch (kind) {
        case Kind::Banner:
            handler->bannerAdsEnabled = true;
            // Plain events are passed straight on. Those that need more work, a retry or a
            // caller's callback, go to the Handle* methods instead.
            handler->OnBannerAdLoading.Add([this] { OnBannerAdLoading.Invoke(); });
            handler->OnBannerAdLoaded.Add([this] { OnBannerAdLoaded.Invoke(); });
            handler->OnBannerAdShown.Add([this] { OnBannerAdShown.Invoke(); });
            handler->OnBannerAdHidden.Add([this] { OnBannerAdHidden.Invoke(); });
            handler->OnBannerAdFailedToLoad.Add(this, &MobileAdsManager::HandleBannerFailed);
            break;
        case Kind::Interstitial:
            handler->interstitialAdsEnabled = true;
            handler->OnInterstitialAdLoading.Add([this] { OnInterstitialAdLoading.Invoke(); });
            handler->OnInterstitialAdLoaded.Add([this] { OnInterstitialAdLoaded.Invoke(); });
            handler->OnInterstitialAdShowing.Add([this] { OnInterstitialAdShowing.Invoke(); });
            handler->OnInterstitialAdShown.Add([this] { OnInterstitialAdShown.Invoke(); });
            handler->OnInterstitialAdFailedToLoad.Add(this, &MobileAdsManager::HandleInterstitialFailed);
            handler->OnInterstitialAdClosed.Add(this, &MobileAdsManager::HandleInterstitialClosed);
            break;
        case Kind::Reward:
            handler->rewardAdsEnabled = true;
            handler->OnRewardAdLoading.Add([this] { OnRewardAdLoading.Invoke(); });
            handler->OnRewardAdLoaded.Add([this] { OnRewardAdLoaded.Invoke(); });
            handler->OnRewardAdShowing.Add([this] { OnRewardAdShowing.Invoke(); });
            handler->OnRewardAdShown.Add([this] { OnRewardAdShown.Invoke(); });
            handler->OnRewardAdFailedToLoad.Add(this, &MobileAdsManager::HandleRewardFailed);
            handler->OnRewardAdClosed.Add(this, &MobileAdsManager::HandleRewardClosed);
            handler->OnRewardAdGranted.Add(this, &MobileAdsManager::HandleRewardGranted);
            break;
    }
}

void MobileAdsManager::HandleBannerFailed() {
    // Scheduled before listeners are told: if one of them calls LoadBannerAd right away, that load
    // cancels the retry. The other way round, the retry would be left pending beside the new load.
    ScheduleRetry(Kind::Banner);
    OnBannerAdFailedToLoad.Invoke();
}

void MobileAdsManager::HandleInterstitialFailed() {
    ScheduleRetry(Kind::Interstitial);
    OnInterstitialAdFailedToLoad.Invoke();
}

void MobileAdsManager::HandleInterstitialClosed() {
    // The callback given with the show request runs before the general event. It may be empty, as
    // it is after ShowInterstitialAd() without arguments.
    if (onInterstitialAdClosedCallback_) {
        onInterstitialAdClosedCallback_.Invoke();
    }
    OnInterstitialAdClosed.Invoke();
}

void MobileAdsManager::HandleRewardFailed() {
    ScheduleRetry(Kind::Reward);
    OnRewardAdFailedToLoad.Invoke();
}

void MobileAdsManager::HandleRewardClosed() {
    if (onRewardAdClosedCallback_) {
        onRewardAdClosedCallback_.Invoke();
    }
    OnRewardAdClosed.Invoke();
}

// By value: the handler's event type fixes this signature.
void MobileAdsManager::HandleRewardGranted(
    std::string rewardId,  // NOLINT(performance-unnecessary-value-param)
    double rewardAmount) {
    if (onRewardGrantedCallback_) {
        onRewardGrantedCallback_.Invoke(rewardId, rewardAmount);
    }
    OnRewardAdGranted.Invoke(rewardId, rewardAmount);
}

// Returns a reference, so callers can both read and replace the handle. Reward leaves the switch
// to reach the last return, which gives every path a result.
host::RoutineHandle& MobileAdsManager::RetryRoutine(Kind kind) {
    switch (kind) {
        case Kind::Banner:
            return bannerRetryRoutine_;
        case Kind::Interstitial:
            return interstitialRetryRoutine_;
        case Kind::Reward:
            break;
    }
    return rewardRetryRoutine_;
}

void MobileAdsManager::CancelRetry(Kind kind) {
    host::RoutineHandle& handle = RetryRoutine(kind);
    if (handle) {
        StopRoutine(handle);
    }
    // Cleared so that a stopped routine is not stopped a second time.
    handle = {};
}

void MobileAdsManager::ScheduleRetry(Kind kind) {
    if (!retryLoadIfFailed) {
        return;
    }
    // Keeps at most one retry pending per kind; a new failure restarts the wait.
    CancelRetry(kind);
    RetryRoutine(kind) = StartRoutine(RetryLoad(kind));
}

// Makes one attempt after a fixed wait. If that load fails too, its failure event schedules the
// next one, so attempts go on at the same interval until a load succeeds or retryLoadIfFailed is
// off.
host::Routine MobileAdsManager::RetryLoad(Kind kind) {
    co_await host::WaitForSeconds{retryWaitTime};
    // Cleared first: the load below would otherwise cancel this very routine.
    RetryRoutine(kind) = {};
    switch (kind) {
        case Kind::Banner:
            // The state may have moved during the wait. A show request in state None, for
            // instance, makes an interstitial or reward handler load by itself without cancelling
            // this retry; in that case there is nothing left to do.
            if (BannerAdState() == AdState::None) {
                LoadBannerAd();
            }
            break;
        case Kind::Interstitial:
            if (InterstitialAdState() == AdState::None) {
                LoadInterstitialAd();
            }
            break;
        case Kind::Reward:
            if (RewardAdState() == AdState::None) {
                LoadRewardAd();
            }
            break;
    }
}

// Looked up by the selected network id each time, not cached. If that network was created for
// another kind only, its handler is returned all the same, and its own bannerAdsEnabled check
// refuses the request.
AdNetworkHandler* MobileAdsManager::BannerAdHandler() const {
    return HandlerFor(Settings().SelectedBannerAdNetworkId());
}
AdNetworkHandler* MobileAdsManager::InterstitialAdHandler() const {
    return HandlerFor(Settings().SelectedInterstitialAdNetworkId());
}
AdNetworkHandler* MobileAdsManager::RewardAdHandler() const {
    return HandlerFor(Settings().SelectedRewardAdNetworkId());
}

// None also stands for having no handler, so it does not prove that a load would be accepted.
AdState MobileAdsManager::BannerAdState() const {
    AdNetworkHandler* handler = BannerAdHandler();
    return handler != nullptr ? handler->BannerAdState() : AdState::None;
}
AdState MobileAdsManager::InterstitialAdState() const {
    AdNetworkHandler* handler = InterstitialAdHandler();
    return handler != nullptr ? handler->InterstitialAdState() : AdState::None;
}
AdState MobileAdsManager::RewardAdState() const {
    AdNetworkHandler* handler = RewardAdHandler();
    return handler != nullptr ? handler->RewardAdState() : AdState::None;
}

void MobileAdsManager::LoadBannerAd() {
    if (!IsInitialized()) {
        return;
    }
    AdNetworkHandler* handler = BannerAdHandler();
    if (handler == nullptr) {
        LogWarning("Banner ads are not enabled");
        return;
    }
    // This load takes the place of a waiting retry, which would otherwise fire later for nothing.
    CancelRetry(Kind::Banner);
    handler->LoadBannerAd();
}

void MobileAdsManager::ShowBannerAd() {
    if (!IsInitialized()) {
        return;
    }
    // A pending retry is left alone here, since showing a banner does not replace a failed load.
    if (AdNetworkHandler* handler = BannerAdHandler()) {
        handler->ShowBannerAd();
    } else {
        LogWarning("Banner ads are not enabled");
    }
}

void MobileAdsManager::HideBannerAd() {
    if (!IsInitialized()) {
        return;
    }
    if (AdNetworkHandler* handler = BannerAdHandler()) {
        handler->HideBannerAd();
    } else {
        LogWarning("Banner ads are not enabled");
    }
}

void MobileAdsManager::LoadInterstitialAd() {
    if (!IsInitialized()) {
        return;
    }
    AdNetworkHandler* handler = InterstitialAdHandler();
    if (handler == nullptr) {
        LogWarning("Interstitial ads are not enabled");
        return;
    }
    // Cancelled even if the handler then refuses the load; it does so when an ad is already
    // loading, loaded or showing.
    CancelRetry(Kind::Interstitial);
    handler->LoadInterstitialAd();
}

void MobileAdsManager::LoadRewardAd() {
    if (!IsInitialized()) {
        return;
    }
    AdNetworkHandler* handler = RewardAdHandler();
    if (handler == nullptr) {
        LogWarning("Reward ads are not enabled");
        return;
    }
    CancelRetry(Kind::Reward);
    handler->LoadRewardAd();
}

bool MobileAdsManager::ShowInterstitialAd() {
    // Passes an empty event, which also drops the callback of an earlier show.
    return ShowInterstitialAd(AdEvent{});
}

bool MobileAdsManager::ShowInterstitialAd(AdEvent onFinished) {
    if (!IsInitialized()) {
        return false;
    }
    AdNetworkHandler* handler = InterstitialAdHandler();
    if (handler == nullptr) {
        LogWarning("Interstitial ads are not enabled");
        return false;
    }
    // Stored before the handler is asked, so that it is in place however soon the close arrives.
    // It runs on a close only: when this method returns false, the caller must carry on by itself.
    onInterstitialAdClosedCallback_ = std::move(onFinished);
    return handler->ShowInterstitialAd();
}

bool MobileAdsManager::ShowRewardAd() {
    // Both events are empty, so callbacks from an earlier reward ad cannot run for this one.
    return ShowRewardAd(AdEvent{}, RewardAdGrantedEvent{});
}

bool MobileAdsManager::ShowRewardAd(AdEvent onClosedCallback, RewardAdGrantedEvent onRewardGrantedCallback) {
    if (!IsInitialized()) {
        return false;
    }
    AdNetworkHandler* handler = RewardAdHandler();
    if (handler == nullptr) {
        LogWarning("Reward ads are not enabled");
        return false;
    }
    // Both callbacks are replaced together, before the show, so a close and a grant go to the same
    // caller.
    onRewardAdClosedCallback_ = std::move(onClosedCallback);
    this->onRewardGrantedCallback_ = std::move(onRewardGrantedCallback);
    return handler->ShowRewardAd();
}

// The form the consent popup uses. Only 1 and 0 are accepted; any other number, such as 2, is
// logged as an error and changes nothing.
void MobileAdsManager::SetConsentStatus(int consentStatus) {
    if (consentStatus == 1) {
        SetConsentStatus(ConsentType::Personalized);
    } else if (consentStatus == 0) {
        SetConsentStatus(ConsentType::NonPersonalized);
    } else {
        LogError("Invalid constent status: " + std::to_string(consentStatus) +
                 ". Must be either 0 (non-personalized) or 1 (personalized)");
    }
}

void MobileAdsManager::SetConsentStatus(ConsentType status) {
    Log(std::string("Setting consent status to: ") + ConsentTypeName(status));
    consentStatus_ = status;
    // Marks the save data as changed before ads are started, so the choice counts as pending for
    // saving even when InitializeAds returns early.
    SaveManager::RecordChanged();
    if (!isAdsInitialized_) {
        // The first answer gets here. InitializeAds creates the handlers and hands them the status
        // itself, so the loop below is only for later changes.
        InitializeAds();
        return;
    }
    for (auto& [id, handler] : networkHandlers_) {
        handler->SetConsentStatus(status);
    }
}

// Gives 0 both without a handler and with one that is not initialised yet.
float MobileAdsManager::GetBannerHeightInPixels() const {
    AdNetworkHandler* handler = BannerAdHandler();
    return handler != nullptr ? handler->GetBannerHeightInPixels() : 0.0f;
}

// False for every position other than the three top ones, and so also when there is no handler,
// because GetBannerPosition then answers Bottom.
bool MobileAdsManager::IsBannerAtTop() const {
    BannerPosition position = GetBannerPosition();
    return position == BannerPosition::Top || position == BannerPosition::TopLeft ||
           position == BannerPosition::TopRight;
}

BannerPosition MobileAdsManager::GetBannerPosition() const {
    AdNetworkHandler* handler = BannerAdHandler();
    return handler != nullptr ? handler->GetBannerPosition() : BannerPosition::Bottom;
}

}  // namespace Larkspur
