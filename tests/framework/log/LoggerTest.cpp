/*
 * Checks that log calls reach the engine log with a tag in front and are also appended to a text
 * component on screen. Each test builds a logger on a node, logs through the static functions or
 * the engine, and compares the complete on-screen text, where each entry starts with a line break.
 * Lines from other threads go through the main-thread queue and appear after a tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/log/InvokeOnMainThread.h"
#include "framework/log/Logger.h"
#include "host/scene/Scene.h"
#include "host/ui/Text.h"
#include "support/LogCapture.h"

namespace {

using Larkspur::Logger;

class LoggerTest : public ::testing::Test {
protected:
    // The node stays inactive until the fields are set, so the logger does not start without its
    // text and colours. Each call also repoints the text member to the newest logger's component.
    Logger* MakeLogger(bool colours) {
        host::Node* node = scene.CreateNode("log", nullptr, false);
        text = node->AddComponent<host::Text>();
        auto* logger = node->AddComponent<Logger>();
        logger->logText = text;
        logger->enableTextColor = colours;
        logger->warningColor = host::Color(1, 0, 0, 1);
        logger->errorColor = host::Color(0, 0.5f, 1, 0.25f);
        node->SetActive(true);
        return logger;
    }
    host::Scene scene;
    testsupport::LogCapture log;
    host::Text* text = nullptr;
};

TEST_F(LoggerTest, WritesTaggedLinesAndMirrorsThemWithColourTags) {
    MakeLogger(true);
    Logger::Log("MobileAdsManager", "Initializing ads");
    Logger::LogWarning("AdHandler", "slow");
    Logger::LogError("AdHandler", "failed");

    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].level, host::LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "[MobileAdsManager] Initializing ads");
    EXPECT_EQ(log.Lines()[1].level, host::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[2].level, host::LogLevel::Error);
    // The error is mirrored once: errors are not exceptions, so the listener skips them.
    EXPECT_EQ(text->text,
              "\n[MobileAdsManager] Initializing ads"
              "\n<color=#FF0000FF>[AdHandler] slow</color>"
              "\n<color=#0080FF40>[AdHandler] failed</color>");
}

TEST_F(LoggerTest, WithoutColoursLinesAreAppendedAsTheyAre) {
    MakeLogger(false);
    Logger::LogWarning("T", "w");
    EXPECT_EQ(text->text, "\n[T] w");
}

// One character is cut from the end of the stack, here its line break. An empty stack has nothing
// to cut, so the line break after the message remains.
TEST_F(LoggerTest, ExceptionsAreAppendedWithTheirStackMinusTheLastCharacter) {
    MakeLogger(true);
    host::Log::Exception("Boom", "at Frame()\n");
    host::Log::Exception("Bare", "");
    host::Log::Error("plain errors of the engine are not mirrored");
    EXPECT_EQ(text->text, "\n<color=#0080FF40>Boom\nat Frame()</color>\n<color=#0080FF40>Bare\n</color>");
}

TEST_F(LoggerTest, ASecondLoggerOnlyWarnsAndTheFirstKeepsMirroring) {
    MakeLogger(false);
    // Saved because the next MakeLogger call overwrites the member.
    host::Text* first = text;
    MakeLogger(false);
    EXPECT_TRUE(
        log.Contains(host::LogLevel::Warning, "[Logger] There is more than one Logger in the scene."));
    Logger::Log("T", "m");
    EXPECT_EQ(first->text, "\n[T] m");
    EXPECT_EQ(text->text, "");
}

TEST_F(LoggerTest, ADestroyedLoggerIsForgottenAndLoggingStillReachesTheEngine) {
    Logger* logger = MakeLogger(false);
    scene.DestroyImmediate(&logger->GetNode());
    Logger::Log("T", "after");
    // Exercises the exception listener after its logger is gone; the text component went with the
    // node, so only the engine log can be examined.
    host::Log::Exception("Boom", "s");
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "[T] after"));
}

TEST_F(LoggerTest, LinesFromOtherThreadsAreMirroredOnTheNextFrame) {
    MakeLogger(false);
    // The queue has to exist before the thread logs, as the lines are passed on through it.
    Larkspur::InvokeOnMainThread::CreateInstance();
    std::thread([] {
        Logger::Log("Sdk", "callback");
        host::Log::Exception("Sdk crashed", "x;");
    }).join();
    // The thread has been joined, so both lines are already queued, yet nothing touches the text
    // before the tick.
    EXPECT_EQ(text->text, "");
    scene.Tick(0.016f);
    EXPECT_EQ(text->text, "\n[Sdk] callback\nSdk crashed\nx");
}

}  // namespace
