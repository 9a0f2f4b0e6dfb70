/*
 * Runs the window service's requests against a live X session and checks what they did to real
 * terminal windows. Each test on the fixture first points the service at the session's display and
 * then opens its windows. A window request may take effect after the call has returned, so a true
 * result is followed by polling until the listing, or a tool outside the service, shows the
 * change. Display modes are read back at once instead.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/platform/windows/X11WindowService.h"
#include "tests/app/platform/windows/TestRandrModes.h"
#include "tests/app/platform/windows/TestXSession.h"

namespace tolvane::app::platform {
namespace {

using testing::TestXSession;

bool titled(const WindowRecord& window, std::string_view title) { return window.title == title; }

// Takes a new listing on each call, so it can be polled inside waitFor.
std::vector<std::uint64_t> order(X11WindowService& service) {
    std::vector<std::uint64_t> ids;
    for (const WindowRecord& window : service.windowsFrontToBack()) ids.push_back(window.id);
    return ids;
}

class X11WindowActionsTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body.
    void SetUp() override { ASSERT_TRUE(session.start(true)); }

    // Returns an empty record, after a recorded failure, when no window with that exact title
    // turns up. The title is what finds the window, so a test gives each of its windows a
    // different one.
    WindowRecord open(const std::string& title) {
        session.spawn({"xterm", "-T", title});
        const auto window = TestXSession::awaitWindow(service, [&](auto& w) { return titled(w, title); });
        EXPECT_TRUE(window) << title;
        return window.value_or(WindowRecord{});
    }

    TestXSession session;
    // Replaced in each test, as the display is known only once SetUp has started the session.
    X11WindowService service{""};
};

TEST(X11WindowActionsNoServerTest, EveryRequestFailsWhereNoServerAnswers) {
    X11WindowService service(":9973");
    EXPECT_FALSE(service.moveWindow(0x400001, 10, 10));
    EXPECT_FALSE(service.restackBelow(0x400001, 0x400002));
    EXPECT_FALSE(service.iconify(0x400001));
    EXPECT_FALSE(service.requestClose(0x400001));
    EXPECT_FALSE(service.requestFullScreen(0x400001));
    EXPECT_FALSE(service.hasFullScreenState(0x400001));
    EXPECT_FALSE(service.makeSticky(0x400001));
    EXPECT_TRUE(service.displayModes("screen").empty());
    EXPECT_FALSE(service.currentDisplayMode("screen"));
    EXPECT_FALSE(service.switchDisplayMode("screen", 1));
}

TEST_F(X11WindowActionsTest, MovesRestacksIconifiesAndClosesWindows) {
    service = X11WindowService(session.display());
    const WindowRecord back = open("back");
    const WindowRecord middle = open("middle");
    const WindowRecord front = open("front");

    // The outer waitFor does the repeating, so the lookup inside it gets a limit of just 1.
    EXPECT_TRUE(service.moveWindow(middle.id, 200, 150));
    EXPECT_TRUE(TestXSession::waitFor([&] {
        const auto now = TestXSession::awaitWindow(
            service, [](auto& w) { return titled(w, "middle"); }, 1);
        return now && now->bounds.x == 200 && now->bounds.y == 150;
    }));

    // Directly below the front window, above the one it was behind.
    ASSERT_EQ(order(service), (std::vector<std::uint64_t>{front.id, middle.id, back.id}));
    EXPECT_TRUE(service.restackBelow(back.id, front.id));
    EXPECT_TRUE(TestXSession::waitFor([&] {
        return order(service) == std::vector<std::uint64_t>{front.id, back.id, middle.id};
    }));

    // An iconified window leaves the listing though it still exists, so two of the three ids
    // remain.
    EXPECT_TRUE(service.iconify(front.id));
    EXPECT_TRUE(TestXSession::waitFor([&] {
        return order(service) == std::vector<std::uint64_t>{back.id, middle.id};
    }));

    // The terminal closes its window and ends, as its own close button would make it.
    EXPECT_TRUE(service.requestClose(middle.id));
    EXPECT_TRUE(TestXSession::waitFor([&] { return order(service) == std::vector<std::uint64_t>{back.id}; }));
    // Needs the wait above: until the window has gone, both requests could still find it.
    EXPECT_FALSE(service.requestClose(middle.id)) << "the window is gone";
    EXPECT_FALSE(service.moveWindow(middle.id, 0, 0));
}

TEST_F(X11WindowActionsTest, FullScreenStateIsAddedAndReadBack) {
    service = X11WindowService(session.display());
    const WindowRecord window = open("terminal");
    EXPECT_FALSE(service.hasFullScreenState(window.id));
    EXPECT_TRUE(service.requestFullScreen(window.id));
    EXPECT_TRUE(TestXSession::waitFor([&] { return service.hasFullScreenState(window.id); }));
    // State and size are awaited separately, as the property may be set before the window has its
    // new bounds.
    EXPECT_TRUE(TestXSession::waitFor([&] {
        const auto now = TestXSession::awaitWindow(
            service, [](auto& w) { return titled(w, "terminal"); }, 1);
        return now && now->bounds == DesktopRect{0, 0, TestXSession::kWidth, TestXSession::kHeight};
    }));
}

TEST_F(X11WindowActionsTest, StickyWindowsAreOnEveryDesktopAndOutOfTheTaskBar) {
    service = X11WindowService(session.display());
    const WindowRecord window = open("overlay");
    EXPECT_TRUE(service.makeSticky(window.id));
    // Read through xprop, so it is the server's properties that count and not the service's own
    // word. 4294967295 is 0xFFFFFFFF, the desktop number that stands for every desktop.
    EXPECT_TRUE(TestXSession::waitFor([&] {
        const std::string states =
            session.output({"xprop", "-id", std::to_string(window.id), "_NET_WM_STATE", "_NET_WM_DESKTOP"});
        return states.find("_NET_WM_DESKTOP(CARDINAL) = 4294967295") != std::string::npos &&
               states.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
    }));
}

TEST_F(X11WindowActionsTest, ListsAndSwitchesTheModesOfTheScreensOutput) {
    service = X11WindowService(session.display());
    testing::TestRandrModes added(session.display());
    const std::uint32_t small = added.add(1280, 720, 60);
    const std::uint32_t smaller = added.add(1024, 600, 75);
    ASSERT_NE(small, 0u);
    ASSERT_NE(smaller, 0u);

    const std::vector<ScreenRecord> screens = service.screens();
    ASSERT_EQ(screens.size(), 1u);
    const std::string output = screens[0].name;
    const auto baseline = service.currentDisplayMode(output);
    ASSERT_TRUE(baseline);
    EXPECT_EQ(baseline->width, TestXSession::kWidth);
    EXPECT_EQ(baseline->height, TestXSession::kHeight);

    const std::vector<DisplayModeRecord> modes = service.displayModes(output);
    const auto mode = std::find_if(modes.begin(), modes.end(), [&](auto& m) { return m.id == small; });
    ASSERT_NE(mode, modes.end());
    EXPECT_EQ(mode->width, 1280);
    EXPECT_EQ(mode->height, 720);
    // A mode's rate is its dot clock divided by the total pixels of a frame, so it need not be
    // exactly 60. The first check holds it to the computed rate, the second to the rate asked for.
    EXPECT_NEAR(mode->refreshRateHz, testing::TestRandrModes::rateOf(1280, 720, 60), 1e-9);
    EXPECT_NEAR(mode->refreshRateHz, 60, 0.01);

    // No polling here: the mode, the xrandr report and the screen's geometry have to be right as
    // soon as the call returns.
    EXPECT_TRUE(service.switchDisplayMode(output, small));
    EXPECT_EQ(service.currentDisplayMode(output)->id, small);
    EXPECT_NE(session.output({"xrandr"}).find("current 1280 x 720"), std::string::npos);
    EXPECT_EQ(service.screens()[0].geometry, (DesktopRect{0, 0, 1280, 720}));

    EXPECT_TRUE(service.switchDisplayMode(output, baseline->id));
    EXPECT_EQ(*service.currentDisplayMode(output), *baseline);
    EXPECT_NE(session.output({"xrandr"}).find("current 1366 x 768"), std::string::npos);

    EXPECT_FALSE(service.switchDisplayMode(output, 0xFFFFFF)) << "a mode the output does not offer";
    // The mode id is a real one here, so the unknown output name alone must cause the refusal.
    EXPECT_FALSE(service.switchDisplayMode("no-such-output", small));
    EXPECT_TRUE(service.displayModes("no-such-output").empty());
}

}  // namespace
}  // namespace tolvane::app::platform
