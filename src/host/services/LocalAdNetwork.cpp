/*
 * Plays the part of an ad network inside the program. A load is recorded, its outcome is picked
 * from the settings, and a job carrying the answer is queued for a later time. Once a frame is
 * ready for them, DeliverDue releases the due jobs to a worker thread and waits a limited time for
 * it; a build without threads runs them in place. One mutex guards the queue, the settings and the
 * ads' flags, while the full-screen ad's state belongs to the main thread. A view in the current
 * scene shows the result, and Reset clears the state when a scene is torn down.
 */
#include "host/services/LocalAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/platform/Platform.h"
#include "host/scene/Scene.h"
#include "host/services/LocalAdNetworkView.h"
#include "host/time/Clock.h"
#include "host/time/FrameRequests.h"

namespace host {

// ParseLocalAdFill matches against these names, so changing one changes the text it accepts. The
// return after the switch is for a value outside the enum.
const char* LocalAdFillName(LocalAdFill fill) {
    switch (fill) {
        case LocalAdFill::Fill:
            return "fill";
        case LocalAdFill::NoFill:
            return "nofill";
        case LocalAdFill::Error:
            return "error";
    }
    return "fill";
}

std::optional<LocalAdFill> ParseLocalAdFill(std::string_view text) {
    // Going through LocalAdFillName keeps parsing and naming in step; a new enumerator has to be
    // added to this list as well. The match is exact, so "Fill" gives nothing.
    for (LocalAdFill fill : {LocalAdFill::Fill, LocalAdFill::NoFill, LocalAdFill::Error}) {
        if (text == LocalAdFillName(fill)) {
            return fill;
        }
    }
    return std::nullopt;
}

const char* LocalAdKindName(LocalAdKind kind) {
    switch (kind) {
        case LocalAdKind::Banner:
            return "banner";
        case LocalAdKind::Interstitial:
            return "interstitial";
        case LocalAdKind::Reward:
            return "reward";
    }
    return "banner";
}

// Guarded by the network's mutex: the worker writes `loaded`, the main thread the rest.
struct LocalAdNetwork::BannerState {
    int id = 0;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Bottom;
    bool loaded = false;
    // What the game last asked for. It may be set before an ad has loaded; VisibleBanners wants
    // both flags.
    bool shown = false;
    bool destroyed = false;
};

// Queues the answer to one load. The outcome is picked now, so changing the settings later does
// not affect a load already under way. The job holds the ad weakly and does nothing if the game
// has let go of it. `settle` updates the ad's flags under the mutex and returns false when the
// answer must be dropped.
template <class Ad, class Settle>
void LocalAdNetwork::AnswerLoad(std::weak_ptr<Ad> ad, Settle settle) {
    auto failure = NextLoadFailure();
    Schedule(LoadDelaySeconds(), [this, ad, failure, settle] {
        auto self = ad.lock();
        if (!self) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            if (!settle(*self, !failure)) {
                return;
            }
        }
        // Raised after the mutex is released: a subscriber that calls IsLoaded or LoadAd takes the
        // same mutex and would otherwise deadlock.
        if (failure) {
            self->OnAdFailedToLoad.Invoke(*failure);
        } else {
            self->OnAdLoaded.Invoke();
        }
    });
}

// The game's handle to a banner. It holds the state strongly while the network's list holds it
// weakly, so a released handle drops out of the list by itself.
class LocalBannerViewImpl final : public BannerView,
                                  public std::enable_shared_from_this<LocalBannerViewImpl> {
public:
    LocalBannerViewImpl(LocalAdNetwork& network, std::string unitId,
                        std::shared_ptr<LocalAdNetwork::BannerState> state)
        : network_(network), unitId_(std::move(unitId)), state_(std::move(state)) {}

    // The check has a scope of its own because Record and AnswerLoad lock the same mutex, which is
    // not recursive.
    void LoadAd(const AdRequest& request) override {
        {
            std::lock_guard lock(network_.mutex_);
            if (state_->destroyed) {
                return;
            }
        }
        network_.Record(LocalAdKind::Banner, unitId_, request);
        network_.AnswerLoad(weak_from_this(), [](LocalBannerViewImpl& self, bool filled) {
            // Checked again because Destroy may have been called between the request and its
            // answer.
            if (self.state_->destroyed) return false;
            // A failed reload also clears the flag, so a banner that was filled before no longer
            // counts as visible.
            self.state_->loaded = filled;
            return true;
        });
    }

    void Show() override { SetShown(true); }
    void Hide() override { SetShown(false); }

    void Destroy() override {
        {
            std::lock_guard lock(network_.mutex_);
            state_->destroyed = true;
            state_->shown = false;
            state_->loaded = false;
        }
        // Called with the mutex free, since view code that asks for VisibleBanners takes it again.
        network_.RefreshView();
    }

    float GetHeightInPixels() const override {
        // Points to pixels: a height of 50 points at 320 dpi is 50 * 320 / 160 = 100 pixels.
        return std::round(AdSizeHeightPoints(state_->size) * Display::Dpi() / 160.0f);
    }

private:
    void SetShown(bool shown) {
        {
            std::lock_guard lock(network_.mutex_);
            if (state_->destroyed) {
                return;
            }
            // Remembered even while nothing is loaded, so a banner shown early becomes visible
            // once its load is filled.
            state_->shown = shown;
        }
        network_.RefreshView();
    }

    LocalAdNetwork& network_;
    std::string unitId_;
    std::shared_ptr<LocalAdNetwork::BannerState> state_;
};

// One load pays for one showing: Show uses up the loaded flag, and another LoadAd has to be filled
// before the next.
class LocalInterstitialImpl final : public InterstitialAd,
                                    public std::enable_shared_from_this<LocalInterstitialImpl> {
public:
    LocalInterstitialImpl(LocalAdNetwork& network, std::string unitId)
        : network_(network), unitId_(std::move(unitId)) {}

    void LoadAd(const AdRequest& request) override {
        {
            std::lock_guard lock(network_.mutex_);
            if (destroyed_) {
                return;
            }
        }
        network_.Record(LocalAdKind::Interstitial, unitId_, request);
        network_.AnswerLoad(weak_from_this(), [](LocalInterstitialImpl& self, bool filled) {
            if (self.destroyed_) return false;
            self.loaded_ = filled;
            return true;
        });
    }

    bool IsLoaded() const override {
        std::lock_guard lock(network_.mutex_);
        return loaded_ && !destroyed_;
    }

    // Works in short locked steps, because ShowFullScreen takes the mutex itself and must be
    // called without it.
    void Show() override {
        {
            std::lock_guard lock(network_.mutex_);
            if (!loaded_ || destroyed_) {
                return;
            }
        }
        // Leaves before the loaded flag is cleared, so an ad refused because another covers the
        // screen can still be shown later.
        if (network_.FullScreenAd()) {
            return;
        }
        {
            std::lock_guard lock(network_.mutex_);
            loaded_ = false;  // an ad is shown once
        }
        std::weak_ptr<LocalInterstitialImpl> weak = weak_from_this();
        // Opening is queued right away and closed waits for CloseFullScreenAd. The empty job
        // between them is the reward, which an interstitial does not have. The jobs hold the ad
        // weakly and stay silent if it is gone by then.
        network_.ShowFullScreen(
            LocalAdKind::Interstitial,
            [weak] {
                if (auto self = weak.lock()) {
                    self->OnAdOpening.Invoke();
                }
            },
            {},
            [weak] {
                if (auto self = weak.lock()) {
                    self->OnAdClosed.Invoke();
                }
            });
    }

    // Answers still queued are dropped by the destroyed flag. An ad already on screen stays until
    // CloseFullScreenAd.
    void Destroy() override {
        std::lock_guard lock(network_.mutex_);
        destroyed_ = true;
        loaded_ = false;
    }

private:
    LocalAdNetwork& network_;
    std::string unitId_;
    bool loaded_ = false;     // guarded by the network's mutex
    bool destroyed_ = false;  // guarded by the network's mutex
};

// The shared rewarded video. It has no destroyed flag because its interface has no Destroy; Reset
// lets go of the object instead, and queued jobs hold it only weakly.
class LocalRewardedVideoImpl final : public RewardBasedVideoAd,
                                     public std::enable_shared_from_this<LocalRewardedVideoImpl> {
public:
    explicit LocalRewardedVideoImpl(LocalAdNetwork& network) : network_(network) {}

    void LoadAd(const AdRequest& request, const std::string& unitId) override {
        network_.Record(LocalAdKind::Reward, unitId, request);
        network_.AnswerLoad(weak_from_this(), [](LocalRewardedVideoImpl& self, bool filled) {
            // The latest answer wins: a failed reload clears an ad that was loaded before.
            self.loaded_ = filled;
            return true;
        });
    }

    bool IsLoaded() const override {
        std::lock_guard lock(network_.mutex_);
        return loaded_;
    }

    void Show() override {
        // IsLoaded locks and unlocks by itself, so the mutex is free again for ShowFullScreen
        // below.
        if (!IsLoaded() || network_.FullScreenAd()) {
            return;
        }
        {
            std::lock_guard lock(network_.mutex_);
            loaded_ = false;
        }
        std::weak_ptr<LocalRewardedVideoImpl> weak = weak_from_this();
        // The second job, the reward, runs only if the countdown reaches zero; closing the ad
        // earlier discards it.
        network_.ShowFullScreen(
            LocalAdKind::Reward,
            [weak] {
                if (auto self = weak.lock()) {
                    self->OnAdOpening.Invoke();
                }
            },
            [weak] {
                if (auto self = weak.lock()) {
                    self->OnAdRewarded.Invoke(
                        AdReward{LocalAdNetwork::kRewardType, LocalAdNetwork::kRewardAmount});
                }
            },
            [weak] {
                if (auto self = weak.lock()) {
                    self->OnAdClosed.Invoke();
                }
            });
    }

private:
    LocalAdNetwork& network_;
    bool loaded_ = false;  // guarded by the network's mutex
};

// Both statics are initialised once, on the first call, and the network comes first, so it exists
// before the hook that resets it is registered.
LocalAdNetwork& LocalAdNetwork::Instance() {
    static LocalAdNetwork network;
    static const bool hookAdded = [] {
        Scene::AddTeardownHook([] { Instance().Reset(); });
        return true;
    }();
    (void)hookAdded;
    return network;
}

#if TW_SINGLE_THREADED
// Without threads (the browser page) the main thread raises the callbacks itself, from DeliverDue.
LocalAdNetwork::LocalAdNetwork() = default;
#else
// The thread may start running before the constructor ends, so worker_ has to be declared after
// the members WorkerLoop uses.
LocalAdNetwork::LocalAdNetwork() : worker_([this] { WorkerLoop(); }) {}
#endif

LocalAdNetwork::~LocalAdNetwork() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its condition and
        // going to sleep. Jobs not yet started are dropped; join waits for one that is running.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Without a worker thread there is nothing to join, and joining would throw.
    if (worker_.joinable()) {
        worker_.join();
    }
}

// Merges: only the fields that are set replace earlier ones, so passing just a fill keeps a delay
// configured before.
void LocalAdNetwork::Configure(const LocalAdNetworkOptions& options) {
    auto& self = Instance();
    std::lock_guard lock(self.mutex_);
    if (options.fill) {
        self.configured_.fill = options.fill;
    }
    if (options.loadDelaySeconds) {
        self.configured_.loadDelaySeconds = options.loadDelaySeconds;
    }
    if (options.rewardSeconds) {
        self.configured_.rewardSeconds = options.rewardSeconds;
    }
}

void LocalAdNetwork::ApplySettings(const LocalAdNetworkOptions& options) {
    auto& self = Instance();
    std::lock_guard lock(self.mutex_);
    // Replaces the whole set, unlike Configure: a field left empty here falls back to the default
    // unless Configure has set it.
    self.fromSettings_ = options;
}

void LocalAdNetwork::ResetConfiguration() {
    auto& self = Instance();
    std::lock_guard lock(self.mutex_);
    self.configured_ = {};
    self.fromSettings_ = {};
}

LocalAdFill LocalAdNetwork::Fill() const {
    std::lock_guard lock(mutex_);
    // Configure's value wins, then the one from ApplySettings, then the built-in default. The two
    // getters below look theirs up in the same order and turn a negative time into 0.
    return configured_.fill.value_or(fromSettings_.fill.value_or(LocalAdFill::Fill));
}

float LocalAdNetwork::LoadDelaySeconds() const {
    std::lock_guard lock(mutex_);
    return std::max(0.0f, configured_.loadDelaySeconds.value_or(
                              fromSettings_.loadDelaySeconds.value_or(kDefaultLoadDelaySeconds)));
}

float LocalAdNetwork::RewardSeconds() const {
    std::lock_guard lock(mutex_);
    return std::max(0.0f, configured_.rewardSeconds.value_or(
                              fromSettings_.rewardSeconds.value_or(kDefaultRewardSeconds)));
}

void LocalAdNetwork::Initialize(const std::string& appId) {
    std::lock_guard lock(mutex_);
    appId_ = appId;
}

std::shared_ptr<BannerView> LocalAdNetwork::CreateBannerView(const std::string& unitId, AdSize size,
                                                             AdPosition position) {
    auto state = std::make_shared<BannerState>();
    state->size = size;
    state->position = position;
    {
        std::lock_guard lock(mutex_);
        state->id = nextBannerId_++;
        ++bannersCreated_;
        // Forgets banners whose handles are gone, so the list does not grow with every banner ever
        // made.
        std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
        banners_.push_back(state);
    }
    EnsureView();
    return std::make_shared<LocalBannerViewImpl>(*this, unitId, std::move(state));
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& unitId) {
    EnsureView();
    return std::make_shared<LocalInterstitialImpl>(*this, unitId);
}

std::shared_ptr<RewardBasedVideoAd> LocalAdNetwork::RewardBasedVideo() {
    EnsureView();
    // Taken after EnsureView and held through the test and the creation, so that callers get the
    // same object until Reset drops it.
    std::lock_guard lock(mutex_);
    if (!rewardedVideo_) {
        rewardedVideo_ = std::make_shared<LocalRewardedVideoImpl>(*this);
    }
    return rewardedVideo_;
}

void LocalAdNetwork::DeliverDue() {
    std::unique_lock lock(mutex_);
    // RunDueJobs compares due times with this snapshot, so it sets which jobs are released until
    // the next call.
    clock_ = Time::Now();
    if (!jobs_.empty() && jobs_.begin()->first <= clock_) {
        // Tickets pair a request with its answer. With both counters at 4, asking makes 5; the
        // worker sees 5 > 4, runs the due jobs and sets answered_ to 5, which ends the wait below.
        const uint64_t ticket = ++asked_;
#if TW_SINGLE_THREADED
        RunDueJobs(lock);
        answered_ = ticket;
#else
        // The wait below releases the mutex so the worker can take it. A callback that itself
        // waits for the main thread holds up the frame until the time limit.
        wake_.notify_one();
        // A callback that blocks must not freeze the game for good; what it leaves is delivered later.
        if (!delivered_.wait_for(lock, std::chrono::seconds(2), [&] { return answered_ >= ticket; })) {
            Log::Warning("[LocalAdNetwork] Callbacks took too long; the rest follows on a later frame");
        }
#endif
    }
    // A resting loop wakes when the next answer is due.
    if (!jobs_.empty()) {
        // Jobs are ordered by due time, so the first one is the next to wake for.
        FrameRequests::At(jobs_.begin()->first);
    }
}

void LocalAdNetwork::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Testing the counters rather than relying on the signal means that a request made while
        // the worker was busy is still noticed.
        wake_.wait(lock, [&] { return stopping_ || asked_ > answered_; });
        if (stopping_) {
            return;
        }
        // Read before the jobs run, because they run unlocked and asked_ may rise meanwhile. Only
        // what was asked by now is answered, and a newer request makes the loop go round again.
        const uint64_t ticket = asked_;
        RunDueJobs(lock);
        answered_ = ticket;
        delivered_.notify_all();
    }
}

// Expects the lock held and returns with it held, but releases it around each job. The conditions
// are tested afresh every round, since Reset or the destructor may have changed them in between.
void LocalAdNetwork::RunDueJobs(std::unique_lock<std::mutex>& lock) {
    while (!stopping_ && !jobs_.empty() && jobs_.begin()->first <= clock_) {
        // Taken out of the queue before unlocking, so that a change to the queue during the
        // callback cannot touch the running job.
        Job job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        lock.unlock();
        // An exception leaving the worker thread would end the process, and it would also skip the
        // relocking below.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("[LocalAdNetwork] An ad callback failed: ") + e.what());
        } catch (...) {
            Log::Error("[LocalAdNetwork] An ad callback failed");
        }
        job = nullptr;  // drop what it holds before taking the lock again
        lock.lock();
    }
}

// Only queues, so even a job with no delay never runs inside the caller. A delay of 0.5 asked for
// at 12.0 is due at 12.5. Call it without the mutex.
void LocalAdNetwork::Schedule(float delaySeconds, Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace(Time::Now() + std::max(0.0f, delaySeconds), std::move(job));
    }
    Platform::Wake();  // any thread: the next frame's DeliverDue sets the loop's timer for it
    EnsureView();
}

// Nothing means the load will be filled. Fill locks the mutex, so the caller must not hold it.
std::optional<std::string> LocalAdNetwork::NextLoadFailure() const {
    switch (Fill()) {
        case LocalAdFill::Fill:
            return std::nullopt;
        case LocalAdFill::NoFill:
            return std::string(kNoFillMessage);
        case LocalAdFill::Error:
            return std::string(kErrorMessage);
    }
    return std::nullopt;
}

void LocalAdNetwork::Record(LocalAdKind kind, const std::string& unitId, const AdRequest& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back({kind, unitId, request, Time::Now()});
}

// Overwrites any ad already up, so callers check FullScreenAd first. The reward time is read once
// here, and later changes to the settings do not alter a running countdown.
void LocalAdNetwork::ShowFullScreen(LocalAdKind kind, Job opening, Job rewarded, Job closed) {
    LocalFullScreenAd ad;
    ad.kind = kind;
    ad.rewardRemaining = kind == LocalAdKind::Reward ? RewardSeconds() : 0;
    fullScreen_ = ad;
    fullScreenRewarded_ = std::move(rewarded);
    fullScreenClosed_ = std::move(closed);
    Schedule(0, std::move(opening));
    RefreshView();
}

// With 0.02 s left, a step of 0.016 leaves 0.004 and asks for another frame; the next step reaches
// 0 and grants the reward. A reward time of 0 grants it on the first call.
void LocalAdNetwork::AdvanceFullScreen(float dt) {
    if (!fullScreen_ || fullScreen_->kind != LocalAdKind::Reward || fullScreen_->rewarded) {
        return;
    }
    fullScreen_->rewardRemaining = std::max(0.0f, fullScreen_->rewardRemaining - dt);
    if (fullScreen_->rewardRemaining > 0) {
        FrameRequests::Next();  // the countdown runs in frames
        return;
    }
    // Makes the reward a one-time event: later calls return at the top.
    fullScreen_->rewarded = true;
    if (fullScreenRewarded_) {
        Schedule(0, std::move(fullScreenRewarded_));
    }
    // A moved-from function may still hold something, so it is cleared explicitly.
    fullScreenRewarded_ = nullptr;
}

// Closing before the countdown ends throws the reward away; one already granted has its own job in
// the queue. A second call finds no ad and does nothing.
void LocalAdNetwork::CloseFullScreenAd() {
    if (!fullScreen_) {
        return;
    }
    fullScreen_.reset();
    fullScreenRewarded_ = nullptr;
    Job closed = std::move(fullScreenClosed_);
    fullScreenClosed_ = nullptr;
    if (closed) {
        Schedule(0, std::move(closed));
    }
    RefreshView();
}

std::string LocalAdNetwork::AppId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

std::vector<LocalAdRequestRecord> LocalAdNetwork::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Counts every banner made since the last Reset, destroyed ones included.
int LocalAdNetwork::BannerViewsCreated() const {
    std::lock_guard lock(mutex_);
    return bannersCreated_;
}

int LocalAdNetwork::BannerViewsAlive() const {
    std::lock_guard lock(mutex_);
    int alive = 0;
    for (const auto& weak : banners_) {
        // Hidden and unloaded banners count too; only a destroyed banner or a released handle does
        // not.
        if (auto state = weak.lock(); state && !state->destroyed) {
            ++alive;
        }
    }
    return alive;
}

std::vector<LocalBannerStrip> LocalAdNetwork::VisibleBanners() const {
    std::lock_guard lock(mutex_);
    std::vector<LocalBannerStrip> out;
    for (const auto& weak : banners_) {
        auto state = weak.lock();
        if (state && state->shown && state->loaded && !state->destroyed) {
            out.push_back({state->id, state->size, state->position});
        }
    }
    return out;
}

// Gives null when there is no current scene, so callers have to check. A later call tries again,
// which lets ads be created before a scene exists.
LocalAdNetworkView* LocalAdNetwork::EnsureView() {
    if (auto* view = view_.Get()) {
        return view;
    }
    Scene* scene = Scene::Current();
    if (scene == nullptr) {
        return nullptr;
    }
    LocalAdNetworkView* view = LocalAdNetworkView::Create(*scene);
    view_ = view;
    return view;
}

void LocalAdNetwork::RefreshView() {
    if (auto* view = EnsureView()) {
        view->Sync();
    }
}

// Values from Configure survive, while those from ApplySettings go. The ticket counters are left
// alone, because the worker may be in the middle of answering one.
void LocalAdNetwork::Reset() {
    {
        std::lock_guard lock(mutex_);
        jobs_.clear();
        // With the clock at 0, a worker pass still running does not pick up newly queued jobs
        // before the next DeliverDue.
        clock_ = 0;
        fromSettings_ = {};
        appId_.clear();
        requests_.clear();
        banners_.clear();
        bannersCreated_ = 0;
        // A fresh shared object, so subscribers of the scene that went away are dropped.
        rewardedVideo_.reset();
    }
    // The ad disappears without its closed callback, since the jobs are dropped rather than
    // queued.
    fullScreen_.reset();
    fullScreenRewarded_ = nullptr;
    fullScreenClosed_ = nullptr;
    view_.Reset();
}

}  // namespace host
