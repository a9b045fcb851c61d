#pragma once
// The ad network the game talks to on desktop and in tests. Loads are answered after a delay of
// game time (so headless runs repeat exactly) on the network's own worker thread, which is where
// every callback is raised, like a real SDK does. Full-screen ads and banners are drawn in our
// own interface, by LocalAdNetworkView, on the main thread only.
//
// Timing: each frame the view calls DeliverDue(), which hands the current game time to the
// worker and waits until it has raised every callback due by then. Subscribers that post their
// work to the main thread's queue therefore see it run on a following frame's drain.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/scene/Ref.h"
#include "host/services/AdSdk.h"

namespace host {

class LocalAdNetworkView;

// How loads are answered: with an ad, with "no fill", or with a network error.
enum class LocalAdFill { Fill, NoFill, Error };
const char* LocalAdFillName(LocalAdFill fill);
// "fill", "nofill" or "error"; nothing for any other text.
std::optional<LocalAdFill> ParseLocalAdFill(std::string_view text);

struct LocalAdNetworkOptions {
    std::optional<LocalAdFill> fill = std::nullopt;
    std::optional<float> loadDelaySeconds = std::nullopt;  // game seconds from a load to its answer
    std::optional<float> rewardSeconds = std::nullopt;     // a rewarded ad's countdown before it rewards
};

enum class LocalAdKind { Banner, Interstitial, Reward };
const char* LocalAdKindName(LocalAdKind kind);

// One load as the network received it, for tests to assert on.
struct LocalAdRequestRecord {
    LocalAdKind kind = LocalAdKind::Banner;
    std::string unitId;
    AdRequest request;
    double time = 0;  // game time of the load
};

// A banner the view draws: shown by the game and answered with an ad.
struct LocalBannerStrip {
    int id = 0;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Bottom;
};

// A full-screen ad on screen.
struct LocalFullScreenAd {
    LocalAdKind kind = LocalAdKind::Interstitial;
    float rewardRemaining = 0;  // game seconds until the reward, for a rewarded ad
    bool rewarded = false;
    bool CanClose() const { return kind != LocalAdKind::Reward || rewarded; }
};

class LocalAdNetwork final : public AdSdk {
public:
    static constexpr float kDefaultLoadDelaySeconds = 0.5f;
    static constexpr float kDefaultRewardSeconds = 3.0f;
    static constexpr const char* kRewardType = "reward";
    static constexpr double kRewardAmount = 1;
    static constexpr const char* kNoFillMessage = "No fill";
    static constexpr const char* kErrorMessage = "Network error";

    static LocalAdNetwork& Instance();

    // Values set by the app (command line) or a test; they win over the ad settings' values and
    // stay until ResetConfiguration.
    static void Configure(const LocalAdNetworkOptions& options);
    // Values from the ad settings; used for whatever Configure left unset. Cleared at teardown.
    static void ApplySettings(const LocalAdNetworkOptions& options);
    static void ResetConfiguration();

    LocalAdFill Fill() const;
    float LoadDelaySeconds() const;
    float RewardSeconds() const;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;

    // Main thread: raises, on the worker thread, every callback due by the current game time
    // and returns once they have all run (or after a generous time-out).
    void DeliverDue();

    // Main thread: the reward countdown of a shown rewarded ad.
    void AdvanceFullScreen(float dt);
    // Main thread: closes the full-screen ad as its close button does, even before its reward
    // (the close button itself waits for the reward).
    void CloseFullScreenAd();

    // What tests and the script driver read.
    std::string AppId() const;
    std::vector<LocalAdRequestRecord> Requests() const;
    int BannerViewsCreated() const;
    int BannerViewsAlive() const;
    std::vector<LocalBannerStrip> VisibleBanners() const;
    bool IsBannerVisible() const { return !VisibleBanners().empty(); }
    const std::optional<LocalFullScreenAd>& FullScreenAd() const { return fullScreen_; }
    std::thread::id WorkerThreadId() const { return worker_.get_id(); }

    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;
    ~LocalAdNetwork() override;

private:
    friend class LocalBannerViewImpl;
    friend class LocalInterstitialImpl;
    friend class LocalRewardedVideoImpl;
    struct BannerState;
    using Job = std::function<void()>;

    LocalAdNetwork();
    void WorkerLoop();
    // Raises every job due by clock_, unlocking around each one.
    void RunDueJobs(std::unique_lock<std::mutex>& lock);
    // Main thread: runs `job` on the worker once `delaySeconds` of game time have passed.
    void Schedule(float delaySeconds, Job job);
    // What a load answers, decided when it is asked.
    std::optional<std::string> NextLoadFailure() const;
    // Answers a load after the load delay, on the worker: `settle(ad, filled)` records the answer
    // under the lock and returns false when the ad was destroyed meanwhile; otherwise the ad's
    // loaded or failed callback is raised.
    template <class Ad, class Settle>
    void AnswerLoad(std::weak_ptr<Ad> ad, Settle settle);
    void Record(LocalAdKind kind, const std::string& unitId, const AdRequest& request);
    // Main thread: puts a full-screen ad up; the jobs raise its callbacks on the worker.
    void ShowFullScreen(LocalAdKind kind, Job opening, Job rewarded, Job closed);
    // Main thread: makes the view (and so the per-frame delivery) when the scene has none yet.
    LocalAdNetworkView* EnsureView();
    void RefreshView();
    // Scene teardown: forget objects, answers and records of the scene that went away.
    void Reset();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable delivered_;
    std::multimap<double, Job> jobs_;  // by due time; equal times keep their order
    double clock_ = 0;
    uint64_t asked_ = 0, answered_ = 0;
    bool stopping_ = false;

    LocalAdNetworkOptions configured_, fromSettings_;
    std::string appId_;
    std::vector<LocalAdRequestRecord> requests_;
    std::vector<std::weak_ptr<BannerState>> banners_;
    int bannersCreated_ = 0;
    int nextBannerId_ = 1;
    std::shared_ptr<RewardBasedVideoAd> rewardedVideo_;

    // Main thread only.
    std::optional<LocalFullScreenAd> fullScreen_;
    Job fullScreenRewarded_, fullScreenClosed_;
    Ref<LocalAdNetworkView> view_;

    std::thread worker_;  // last: starts once everything above exists
};

}  // namespace host
