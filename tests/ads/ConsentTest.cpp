// Consent and the location check: every start-up branch with its exact log lines.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTestScene.h"
#include "ads/ConsentPopup.h"
#include "host/services/LocalAdNetwork.h"
#include "host/services/LoopbackHttpServer.h"
#include "host/time/Clock.h"
#include "host/ui/Text.h"

namespace Larkspur::adstest {
namespace {

using host::test::HttpReply;
using host::test::LoopbackHttpServer;

// Compared whole with the second line logged in the location test, so a change of wording in the
// manager's message has to be made here too.
const std::string kCheckingLine =
    "User consent is unknown and the consent setting is \"RequireOnlyInEEA\", checking is user is in EEA "
    "now...";
// Expected as the last line wherever ads stay off for want of consent; both start-up tables share
// it.
const std::string kConsentMissing =
    "Consent is required and has not been given, ads will not be initialized or requested";

class ConsentTest : public AdsTest {
protected:
    // Runs once before the suite's first test, so that a proxy named in the environment does not
    // catch the requests meant for the loopback server. The final 1 overwrites a no_proxy value
    // that is already set.
    static void SetUpTestSuite() { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }

    // Ticks like the game does until the location check has answered (or a real-time limit).
    void WaitForLocation() {
        // The limit is in real time because the server answers in real time, while the scene's
        // clock moves only with Frames. With at least 2 ms of sleep a pass, five seconds allow at
        // most about 2500 frames, or some 41 s of scene time.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < limit) {
            // The log is read from its start on each pass, before a frame is run, so an answer
            // that came during start-up ends the wait at once.
            for (const std::string& line : Lines(MobileAdsManager::kLogTag)) {
                // Searching backwards from position 0 can match only at the start of the line,
                // which makes this a prefix test. Known and unknown locations both end the wait.
                if (line.rfind("User location: ", 0) == 0) {
                    return;
                }
            }
            Frames(1, 1 / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // FAIL returns from this helper alone; the calling test carries on with its own checks.
        FAIL() << "the location check never answered";
    }
};

// Start-up without a location check: the consent rule against a stored choice.
TEST_F(ConsentTest, StartUpFollowsTheConsentRule) {
    // An empty `stored` means that no save file is written, which differs from a file holding an
    // undecided value.
    struct Case {
        const char* name;
        bool adsEnabled;
        ConsentSetting setting;
        std::optional<int> stored;
        std::vector<std::string> lines;
        bool initialized;
        bool popupOpen;
    };
    // The stored numbers are those of ConsentType: 1 is Personalized and 2 is NonPersonalized.
    // With RequireOnlyInEEA only the stored case appears here, since without a choice the manager
    // would start a location request.
    const std::vector<Case> cases = {
        {"not required",
         true,
         ConsentSetting::NotRequired,
         std::nullopt,
         {"Initializing instance", "Initializing ads"},
         true,
         false},
        {"ads switched off",
         false,
         ConsentSetting::RequireAll,
         std::nullopt,
         {"Initializing instance", "Initializing ads",
          "Ads are not enabled in settings, ads will not be initialized or requested"},
         false,
         false},
        {"required, not given",
         true,
         ConsentSetting::RequireAll,
         std::nullopt,
         {"Initializing instance", "Initializing ads", kConsentMissing},
         false,
         true},
        {"required, stored",
         true,
         ConsentSetting::RequireAll,
         1,
         {"Initializing instance", "Initializing ads", "Consent type is set to: Personalized"},
         true,
         false},
        // A stored choice skips the location check; an unknown location counts as inside.
        {"EEA only, stored",
         true,
         ConsentSetting::RequireOnlyInEEA,
         2,
         {"Initializing instance", "Initializing ads", "Consent type is set to: NonPersonalized"},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to come first: it empties the save folder, so a file written before it would be
        // lost.
        FreshScene();
        if (c.stored) {
            WriteSave(*c.stored);
        }
        Settings().adsEnabled = c.adsEnabled;
        Settings().consentSetting = c.setting;
        MobileAdsManager* ads = StartManager();
        // The whole list is compared, so an additional line, such as one from a location check,
        // fails the case as surely as an absent one.
        EXPECT_EQ(Lines(MobileAdsManager::kLogTag), c.lines);
        EXPECT_EQ(ads->IsInitialized(), c.initialized);
        // The inner comparison gives true only when the consent popup is the one open popup, and
        // that result is then held against the expected flag.
        EXPECT_EQ(popups->OpenPopupIds() == std::vector<std::string>{kConsentPopupId}, c.popupOpen);
    }
}

TEST_F(ConsentTest, TheConsentPopupsAnswerInitialisesAdsAndIsSaved) {
    struct Case {
        const char* button;
        ConsentType consent;
        // The value expected for the request's "npa" extra: "1" for non-personalised ads, and no
        // such extra at all for personalised ones.
        std::optional<std::string> npa;
    };
    for (const Case& c : {Case{ConsentPopup::kNonPersonalizedButton, ConsentType::NonPersonalized, "1"},
                          Case{ConsentPopup::kPersonalizedButton, ConsentType::Personalized, std::nullopt}}) {
        SCOPED_TRACE(c.button);
        FreshScene();
        Settings().consentSetting = ConsentSetting::RequireAll;
        MobileAdsManager* ads = StartManager();
        int initialized = 0;
        ads->OnInitialized.Add([&initialized] { ++initialized; });
        // Drops the start-up lines, which already contain an "Initializing ads", so that the list
        // below holds just what the click caused.
        log.Clear();

        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(
            Lines(MobileAdsManager::kLogTag),
            (std::vector<std::string>{std::string("Setting consent status to: ") + ConsentTypeName(c.consent),
                                      "Initializing ads",
                                      std::string("Consent type is set to: ") + ConsentTypeName(c.consent)}));
        EXPECT_TRUE(ads->IsInitialized());
        EXPECT_EQ(initialized, 1);
        EXPECT_EQ(ads->ConsentStatus(), c.consent);
        EXPECT_TRUE(popups->OpenPopupIds().empty());
        auto requests = host::LocalAdNetwork::Instance().Requests();
        // Without this check an empty list would let the loop below pass without having looked at
        // a request.
        ASSERT_FALSE(requests.empty());
        for (const auto& r : requests) {
            EXPECT_EQ(r.request.Extra("npa"), c.npa);
        }

        // The file is read after a pause, by which time the choice must have been written. The
        // closing brace in the searched text pins consent_status as the record's sole field; for
        // NonPersonalized the text ends in "consent_status":2}.
        Scene().ApplicationPause(true);
        EXPECT_NE(ReadSave().find(R"("mobile_ads_manager":{"consent_status":)" +
                                  std::to_string(static_cast<int>(c.consent)) + "}"),
                  std::string::npos);
    }
}

TEST_F(ConsentTest, AskedAgainTheChoiceStandsUntilChangedAndOnlyTheFirstQuestionMustBeAnswered) {
    Settings().consentSetting = ConsentSetting::RequireAll;
    StartManager();  // no choice yet: the question is asked
    // A node that does not exist and one that is switched off both give false, so the checks below
    // do not depend on how the popup hides its parts.
    auto activeNode = [this](const char* name) {
        host::Node* node = Scene().FindNode(name);
        return node != nullptr && node->ActiveInHierarchy();
    };
    Frames(2);
    EXPECT_FALSE(activeNode(ConsentPopup::kCloseButton));
    EXPECT_FALSE(activeNode("consent_choice"));
    EXPECT_TRUE(popups->CloseActivePopup()) << "the back key is taken";
    EXPECT_EQ(popups->OpenPopupIds(), std::vector<std::string>{kConsentPopupId}) << "and refused";
    ASSERT_TRUE(Click(ConsentPopup::kPersonalizedButton));
    // Four frames of 0.25 s let one second of scene time pass between the answer and the next
    // Show.
    Frames(4);

    // Both ways out of a review must leave the stored choice alone and log nothing under the
    // manager's tag.
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        popups->Show(kConsentPopupId, ConsentPopup::ReviewData());
        Frames(2);
        auto* consent = Scene().FindObjectOfType<ConsentPopup>();
        ASSERT_NE(consent, nullptr);
        EXPECT_TRUE(activeNode("consent_choice"));
        EXPECT_EQ(consent->choiceText->text, "Your choice now: personalised ads.");
        // Cleared after the popup is up, so the empty-log check further down covers the closing
        // and not the opening.
        log.Clear();
        if (byBackKey)
            EXPECT_TRUE(popups->CloseActivePopup());
        else
            ASSERT_TRUE(Click(ConsentPopup::kCloseButton));
        Frames(4);
        EXPECT_TRUE(popups->OpenPopupIds().empty());
        EXPECT_EQ(MobileAdsManager::Instance()->ConsentStatus(), ConsentType::Personalized);
        EXPECT_TRUE(Lines(MobileAdsManager::kLogTag).empty()) << "nothing was set";
    }

    // A review answered like the question changes the choice.
    popups->Show(kConsentPopupId, ConsentPopup::ReviewData());
    Frames(2);
    ASSERT_TRUE(Click(ConsentPopup::kNonPersonalizedButton));
    EXPECT_EQ(MobileAdsManager::Instance()->ConsentStatus(), ConsentType::NonPersonalized);
    Frames(4);
    // The popup is opened once more because its text is what proves that the new choice reached
    // the review.
    popups->Show(kConsentPopupId, ConsentPopup::ReviewData());
    Frames(2);
    EXPECT_EQ(Scene().FindObjectOfType<ConsentPopup>()->choiceText->text,
              "Your choice now: non-personalised ads.");
}

TEST_F(ConsentTest, InvalidOrRepeatedConsentChangesNothing) {
    WriteSave(1);
    MobileAdsManager* ads = StartManager();
    log.Clear();
    // SetConsentStatus counts differently from the save file: here 0 is non-personalised and 1
    // personalised, while the record and ConsentType use 2 and 1. So 2 is a good stored value but
    // a bad argument, and the Personalized loaded from the file must survive it.
    ads->SetConsentStatus(2);
    EXPECT_EQ(log.Texts(host::LogLevel::Error),
              (std::vector<std::string>{"[MobileAdsManager] Invalid constent status: 2. Must be either 0 "
                                        "(non-personalized) or 1 (personalized)"}));
    EXPECT_EQ(ads->ConsentStatus(), ConsentType::Personalized);

    // A new choice after start-up applies to the next requests only.
    ads->SetConsentStatus(0);
    // Read before another frame runs: the handler must know the new choice as soon as the call
    // returns.
    EXPECT_EQ(ads->InterstitialAdHandler()->GetConsentStatus(), ConsentType::NonPersonalized);
    Frames(2);
    // This ad was loaded under the old choice and can still be shown; changing consent does not
    // throw it away.
    ASSERT_TRUE(ads->ShowInterstitialAd());
    host::LocalAdNetwork::Instance().CloseFullScreenAd();
    Frames(3);  // closed, then the pre-load of the next one
    // The newest request is the pre-load that followed the close, the first one made under the new
    // choice, hence "1".
    EXPECT_EQ(host::LocalAdNetwork::Instance().Requests().back().request.Extra("npa"), "1");
}

// Runs the real request against a loopback server. Only a JSON object with a true boolean false
// lets ads start without a choice; each other reply counts as inside, so consent is needed.
TEST_F(ConsentTest, LocationCheckDecidesWhetherConsentIsNeeded) {
    // Json sends the case's body with status 200. NoServer aims the request at a port where
    // nothing listens, and Hang accepts it but answers far too late.
    enum class Reply { Json, Http500, NoServer, Hang };
    struct Case {
        const char* name;
        Reply reply;
        std::string body;
        std::vector<std::string> afterCheck;  // a trailing '*' matches any rest of the line
        bool initialized;
    };
    const std::string unknown = "User location: Unknown";
    const std::string parse = "Could not parse response, invalid or unexpected format";
    const std::vector<Case> cases = {
        {"outside",
         Reply::Json,
         R"({"is_request_in_eea_or_unknown":false})",
         {"User location: NotInEEA", "Initializing ads"},
         true},
        {"inside",
         Reply::Json,
         R"({"is_request_in_eea_or_unknown":true})",
         {"User location: InEEA", "Initializing ads", kConsentMissing},
         false},
        {"a string",
         Reply::Json,
         R"({"is_request_in_eea_or_unknown":"false"})",
         {parse, unknown, "Initializing ads", kConsentMissing},
         false},
        {"not json",
         Reply::Json,
         "<html>nope</html>",
         {parse, unknown, "Initializing ads", kConsentMissing},
         false},
        {"no object", Reply::Json, "[true]", {parse, unknown, "Initializing ads", kConsentMissing}, false},
        {"http 500",
         Reply::Http500,
         "",
         {"Error when checking users location, error: HTTP 500", unknown, "Initializing ads",
          kConsentMissing},
         false},
        {"no server",
         Reply::NoServer,
         "",
         {"Error when checking users location, error: *", unknown, "Initializing ads", kConsentMissing},
         false},
        {"never answers",
         Reply::Hang,
         "",
         {"Error when checking users location, error: *", unknown, "Initializing ads", kConsentMissing},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshScene();
        // Built anew for each case and destroyed at the end of the pass, so the recorded paths
        // belong to one case. The handler reads the case by reference, which is sound because the
        // table outlives the server.
        LoopbackHttpServer server([&c](const std::string&) {
            if (c.reply == Reply::Http500) {
                return HttpReply{.status = 500, .body = "broken"};
            }
            if (c.reply == Reply::Hang) {
                // Thirty seconds lie well past the five that WaitForLocation allows, so the
                // expected error line can come only from the check giving up by itself.
                return HttpReply{.status = 200, .body = "late", .delayMs = 30000};
            }
            return HttpReply{.status = 200, .body = c.body};
        });
        ASSERT_NE(server.Port(), 0);
        Settings().consentSetting = ConsentSetting::RequireOnlyInEEA;
        Settings().locationCheckUrl =
            c.reply == Reply::NoServer
                ? "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) +
                      "/getconfig/pubvendors"
                : server.Url("/getconfig/pubvendors");
        MobileAdsManager* ads = StartManager();
        // Taken after StartManager, whose own first frame must not count towards the frames run
        // during the wait.
        const auto framesBefore = host::Time::FrameCount();
        WaitForLocation();
        std::vector<std::string> lines = Lines(MobileAdsManager::kLogTag);
        // Guards the two index reads and the erase below, which need at least two lines.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Initializing instance");
        EXPECT_EQ(lines[1], kCheckingLine);
        // Leaves what was logged once the check had ended. The wait returns without a further
        // frame, so lines such as "Initializing ads" must come in the same frame as the location.
        lines.erase(lines.begin(), lines.begin() + 2);
        // Must stop the test on a mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(lines.size(), c.afterCheck.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& want = c.afterCheck[i];
            // The connection error's own words vary, so for "…error: *" both sides are cut to the
            // length before the star. A line that is too short simply compares unequal.
            if (!want.empty() && want.back() == '*') {
                EXPECT_EQ(lines[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1));
            } else {
                EXPECT_EQ(lines[i], want);
            }
        }
        EXPECT_EQ(ads->IsInitialized(), c.initialized);
        if (c.reply == Reply::Hang) {
            EXPECT_GT(host::Time::FrameCount(), framesBefore + 10);  // the game kept running meanwhile
        }
        // With NoServer the request never reaches this server. In the other cases exactly one path
        // is expected, which also shows that a failed check is not repeated.
        if (c.reply != Reply::NoServer) {
            EXPECT_EQ(server.Paths(), std::vector<std::string>{"/getconfig/pubvendors"});
        }
    }
}

}  // namespace
}  // namespace Larkspur::adstest
