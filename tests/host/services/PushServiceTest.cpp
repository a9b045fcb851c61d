/*
 * Drives the local push service through a Scene, whose Tick is what brings tasks to their end. A
 * call returns an unfinished task; a later Tick completes it and runs its continuations, and the
 * token event follows the same frame rhythm. Tests therefore script the outcome first, then make
 * the call, then tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/scene/Scene.h"
#include "host/services/PushService.h"
#include "host/services/PushServiceLocal.h"

namespace host {
namespace {

TEST(PushServiceTest, TasksEndOnALaterFrameAndContinuationsRunOnce) {
    Scene scene;
    auto push = LocalPushService::InstallNew();
    push->SetDependencyStatus(PushDependencyStatus::UnavailableUpdating);

    PushTask<PushDependencyStatus> check = push->CheckAndFixDependenciesAsync();
    std::vector<PushDependencyStatus> seen;
    check.ContinueWithOnMainThread([&](const auto& task) { seen.push_back(task.GetResult()); });
    EXPECT_FALSE(check.IsCompleted());
    scene.Tick(0.01f);
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_EQ(seen, std::vector<PushDependencyStatus>{PushDependencyStatus::UnavailableUpdating});

    check.ContinueWithOnMainThread([&](const auto& task) { seen.push_back(task.GetResult()); });  // at once
    // The first result stands: a second Complete neither changes it nor runs the continuations
    // again, so seen stays at two entries.
    check.Complete(PushDependencyStatus::Available);  // already ended
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(check.GetResult(), PushDependencyStatus::UnavailableUpdating);

    push->SetSubscribeOutcome(PushTaskStatus::Faulted, "no network");
    PushTask<> subscribe = push->SubscribeAsync("news");
    scene.Tick(0.01f);
    EXPECT_TRUE(subscribe.IsFaulted());
    EXPECT_EQ(subscribe.Error(), "no network");
    // InstallNew also makes its service the one that PushService::Get returns.
    EXPECT_EQ(&PushService::Get(), push.get());
}

TEST(PushServiceTest, TheTokenComesOnceAfterMessagingIsUsedWhileRegistrationIsOn) {
    Scene scene;
    auto push = LocalPushService::InstallNew();
    push->SetToken("token-1");
    std::vector<std::string> tokens;
    push->TokenReceived.Add([&](PushService& sender, const std::string& token) {
        EXPECT_EQ(&sender, push.get());
        tokens.push_back(token);
    });

    push->SetTokenRegistrationOnInitEnabled(false);
    // This counts as using messaging, but with registration off the next frame hands out no token.
    push->RequestPermissionAsync();
    scene.Tick(0.01f);
    EXPECT_TRUE(tokens.empty());

    push->SetTokenRegistrationOnInitEnabled(true);  // switched on after use: handed out next frame
    EXPECT_TRUE(tokens.empty());
    scene.Tick(0.01f);
    EXPECT_EQ(tokens, std::vector<std::string>{"token-1"});
    push->SubscribeAsync("news");  // only once
    scene.Tick(0.01f);
    EXPECT_EQ(tokens.size(), 1u);

    push->IssueToken();  // a refresh the platform may send at any time
    // IssueToken raises the event inside the call; no Tick is needed, unlike the first token.
    EXPECT_EQ(tokens.size(), 2u);
}

TEST(PushServiceTest, EachSceneStartsWithAFreshServiceAndTasksNeedAScene) {
    // Holding the first service past its scene keeps its address occupied, so the next service
    // cannot land there and make the inequality below fail by chance.
    std::shared_ptr<PushService> first;
    {
        Scene scene;
        first = PushService::Shared();
        EXPECT_EQ(PushService::Shared(), first);
    }
    {
        Scene next;
        EXPECT_NE(PushService::Shared(), first);
    }
    ASSERT_EQ(Scene::Current(), nullptr);
    // Built directly with no scene alive, so the task it returns stays unfinished.
    LocalPushService orphan;
    EXPECT_FALSE(orphan.SubscribeAsync("news").IsCompleted());  // nothing to end it on a later frame
}

}  // namespace
}  // namespace host
