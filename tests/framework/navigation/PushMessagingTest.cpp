/*
 * Checks how the screen manager sets up push messaging on the local push service and what it logs
 * about tasks, tokens and messages. A test scripts the service's answers before Start(); the
 * dependency check answers one frame later and runs the set-up, and the frame after that completes
 * the tasks it began. The log is compared line by line, so the order of the steps is part of what
 * is tested. The service outlives the manager, which therefore has to take its handlers off again.
 */
#include <gtest/gtest.h>

#include "NavigationFixture.h"
#include "support/LogCapture.h"

namespace Larkspur::navtest {
namespace {

using host::LogLevel;
using host::PushDependencyStatus;
using host::PushTaskStatus;

class PushMessagingTest : public NavigationTest {
protected:
    // Information lines that are not navigation's own.
    std::vector<std::string> PushLines() const {
        // Searching backwards from position 0 can match only the first character, so this is a
        // test for a leading bracket: "[ScreenController] Showing screen main" is dropped and
        // "data:" is kept.
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Info && line.text.rfind('[', 0) != 0) out.push_back(line.text);
        return out;
    }
    testsupport::LogCapture log;
};

TEST_F(PushMessagingTest, SetUpLogsEachStepAndTheShortenedToken) {
    push->SetToken("abcdef0123456789secret");
    Start();
    EXPECT_TRUE(PushLines().empty());  // the dependency check answers on a later frame
    // The check has now answered and the set-up has run, but the tasks it started are still
    // pending, so their lines are missing from the first comparison.
    Frames(1);
    EXPECT_EQ(manager->dependencyStatus, PushDependencyStatus::Available);
    EXPECT_EQ(PushLines(), (std::vector<std::string>{"Enabling data collection.", "Set user properties.",
                                                     "Push messaging initialized."}));
    Frames(1);
    EXPECT_EQ(PushLines(),
              (std::vector<std::string>{"Enabling data collection.", "Set user properties.",
                                        "Push messaging initialized.", "SubscribeAsync completed.",
                                        "Received Registration Token: abcdef...",
                                        "RequestPermissionAsync completed."}));
    // Looks at every captured line of every level, not just PushLines(), so the tail of the token
    // cannot slip out in a warning or a bracketed line.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;

    EXPECT_TRUE(push->AnalyticsCollectionEnabled());
    EXPECT_EQ(push->UserProperties().size(), 2u);
    EXPECT_EQ(push->SubscribedTopics(), std::vector<std::string>{"TestTopic"});
    EXPECT_EQ(push->PermissionRequests(), 1);
}

TEST_F(PushMessagingTest, TaskOutcomesAreReportedByName) {
    push->SetSubscribeOutcome(PushTaskStatus::Faulted, "topic refused");
    push->SetPermissionOutcome(PushTaskStatus::Canceled);
    // Without registration no token line appears. That leaves five lines: three from the set-up at
    // 0 to 2, then the subscription at 3 and the permission at 4.
    push->SetTokenRegistrationOnInitEnabled(false);
    Start();
    Frames(2);
    std::vector<std::string> lines = PushLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "SubscribeAsync encountered an error: topic refused");
    EXPECT_EQ(lines[4], "RequestPermissionAsync canceled.");
}

TEST_F(PushMessagingTest, UnavailableDependenciesSkipTheSetUp) {
    // A failed check gives one error and no set-up at all, yet navigation starts as usual.
    push->SetDependencyStatus(PushDependencyStatus::UnavailableMissing);
    Start();
    Frames(2);
    EXPECT_EQ(manager->dependencyStatus, PushDependencyStatus::UnavailableMissing);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"Could not resolve all push service dependencies: UnavailableMissing"});
    EXPECT_TRUE(PushLines().empty());
    EXPECT_TRUE(push->SubscribedTopics().empty());
    EXPECT_EQ(manager->CurrentScreenId(), "main");  // the game runs on
}

TEST_F(PushMessagingTest, MessagesAreLoggedPartByPart) {
    Start();
    Frames(2);
    log.Clear();
    host::PushMessage full;
    full.from = "/topics/TestTopic";
    full.link = "https://example.org/news";
    full.notification = host::PushNotification{"Hello", "New levels", "news"};
    // "pack" is logged before "kind" although sorting would swap them, so the data keeps the order
    // it was given in.
    full.data = {{"pack", "7"}, {"kind", "gift"}};
    push->DeliverMessage(full);
    EXPECT_EQ(PushLines(), (std::vector<std::string>{
                               "Received a new message", "title: Hello", "body: New levels",
                               "android channel_id: news", "from: /topics/TestTopic",
                               "link: https://example.org/news", "data:", "  pack: 7", "  kind: gift"}));
    log.Clear();
    // Parts that are not set leave no line, not even the "data:" heading.
    host::PushMessage bare;
    bare.from = "sender";
    push->DeliverMessage(bare);
    EXPECT_EQ(PushLines(), (std::vector<std::string>{"Received a new message", "from: sender"}));
}

TEST_F(PushMessagingTest, TokenSwitchAndHandlersAtTeardown) {
    Start();
    Frames(2);
    log.Clear();
    // The first switch reports False, so registration was on after start-up; the second restores
    // it.
    manager->ToggleTokenOnInit();
    manager->ToggleTokenOnInit();
    EXPECT_EQ(PushLines(), (std::vector<std::string>{"Set TokenRegistrationOnInitEnabled to False",
                                                     "Set TokenRegistrationOnInitEnabled to True"}));
    // Exactly one handler each, as a second would log every message twice.
    EXPECT_EQ(push->MessageReceived.Count(), 1u);
    EXPECT_EQ(push->TokenReceived.Count(), 1u);
    scene.Destroy(managerNode);
    scene.Tick(0.01f);
    EXPECT_TRUE(push->MessageReceived.Empty());
    EXPECT_TRUE(push->TokenReceived.Empty());
    // A handler left behind would be called here on behalf of a destroyed manager.
    push->DeliverMessage({});  // reaches nobody
}

}  // namespace
}  // namespace Larkspur::navtest
