/*
 * Exercises the navigation buttons in a running scene and the desktop link opener on its own. The
 * fixture-based tests add nodes and components first, call Start(), then invoke a button's onClick
 * or a manager method and read the effect from the canvas group, the current screen or the
 * recorded links. The last test needs no scene, because it looks at how an address is checked and
 * turned into arguments.
 */
#include <gtest/gtest.h>

#include "NavigationFixture.h"
#include "framework/navigation/OpenLinkButton.h"
#include "framework/navigation/ScreenBackButton.h"
#include "host/platform/Application.h"
#include "host/platform/LinkOpener.h"
#include "host/ui/Button.h"
#include "support/LogCapture.h"

namespace Larkspur::navtest {
namespace {

TEST_F(NavigationTest, BackButtonFadesInAwayFromHomeAndStillClicksThere) {
    host::Node* node = scene.CreateNode("back_button", canvas);
    auto* button = node->AddComponent<host::Button>();
    auto* back = node->AddComponent<ScreenBackButton>();
    back->fadeDuration = 0.5f;
    Start();
    // The test adds no CanvasGroup itself, so this lookup relies on one being on the node after
    // Start().
    auto alpha = [&] { return node->GetComponent<host::CanvasGroup>()->alpha; };
    EXPECT_EQ(alpha(), 0);

    manager->Show("bundles");
    EXPECT_EQ(alpha(), 0);  // the fade starts from its first value at once
    Frames(4);
    EXPECT_EQ(alpha(), 1);
    manager->Show("pack_levels");  // neither end is home: no fade
    Frames(1);
    EXPECT_EQ(alpha(), 1);

    button->onClick.Invoke();
    EXPECT_EQ(manager->CurrentScreenId(), "bundles");
    manager->Home();
    Frames(4);
    EXPECT_EQ(alpha(), 0);

    // Invoke() runs the handler directly, so the faded button still reacts; at home that yields a
    // warning.
    testsupport::LogCapture log;
    button->onClick.Invoke();
    EXPECT_EQ(
        log.Texts(host::LogLevel::Warning),
        std::vector<std::string>{"[ScreenController] There is no screen on the back stack to go back to."});
}

TEST_F(NavigationTest, LinksOpenThroughThePlatformOpener) {
    std::vector<std::string> opened;
    host::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    host::Node* node = scene.CreateNode("privacy_button", canvas);
    auto* button = node->AddComponent<host::Button>();
    node->AddComponent<OpenLinkButton>()->url = "https://example.org/privacy";
    manager->rateUsUrl = "https://example.org/rate";
    manager->moreGamesUrl = "https://example.org/more";
    Start();
    button->onClick.Invoke();
    manager->RateUs();
    manager->MoreGames();
    // The opener refers to the local list, so it is removed before an assertion can leave the
    // test.
    host::Application::SetUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://example.org/privacy");
    EXPECT_EQ(opened[1], "https://example.org/rate");
    EXPECT_EQ(opened[2], "https://example.org/more");
}

TEST(LinkOpenerTest, OnlyWebAddressesReachTheOpenerAsOneArgument) {
    using Args = std::vector<std::string>;
    // Characters such as & and ; stay inside the single argument, and an upper-case scheme is
    // passed on unchanged.
    for (const char* url : {"https://example.org/a?b=c&d=e;f", "http://example.org", "HTTPS://EXAMPLE.ORG/x"})
        EXPECT_EQ(host::LinkOpenerArguments(url), (Args{"xdg-open", url})) << url;

    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "-n http://example.org",
                            "https://", "ftp://example.org", "https://example.org/a b",
                            "https://example.org/\n--x", "mailto:someone@example.org"}) {
        EXPECT_FALSE(host::LinkOpenerArguments(url)) << url;
        // A new capture for each address keeps the expected count at one.
        testsupport::LogCapture log;
        host::OpenLinkOnDesktop(url);  // refused before anything is started
        EXPECT_EQ(log.Texts(host::LogLevel::Warning).size(), 1u) << url;
    }
}

}  // namespace
}  // namespace Larkspur::navtest
