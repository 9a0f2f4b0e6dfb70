/*
 * Checks the ad blocker's two services: judging a popup by its address, and compiling the rule
 * matcher in the background to hand it to a callback tied to a context object. The delivery tests
 * run the event loop themselves.
 */
#include "app/webgames/WebGameAdBlocker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <vector>

#include "core/web/ContentRules.h"

namespace tolvane::app::webgames {
namespace {

TEST(WebGameAdBlocker, TellsAdvertisingPopupsByTheirHost) {
    // The names are looked for inside the host, in any letter case, so onclickads.network and
    // example-exoclick-mirror.org match. A name in the path, or in a data URL that has no host,
    // does not count.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"https://serve.popads.net/c?x=1", true},
        {"https://WWW.PopCash.NET/", true},
        {"https://go.onclickads.net/", true},
        {"https://onclickads.network/", true},
        {"https://onclick.example/", false},
        {"https://cdn.example-exoclick-mirror.org/x", true},
        {"https://example.org/popads/", false},
        {"https://dos.zone/doom-dec-1993/", false},
        {"data:text/html,popads", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& [url, popup] : cases) {
        EXPECT_EQ(WebGameAdBlocker::isLikelyAdPopup(QUrl(QString::fromLatin1(url))), popup) << url;
    }
}

TEST(WebGameAdBlocker, CompilesOffTheGuiThreadAndDeliversOnIt) {
    QObject context;
    QThread* deliveredOn = nullptr;
    WebGameAdBlocker::Matcher delivered;
    bool done = false;
    WebGameAdBlocker::compileMatcher(&context, [&](WebGameAdBlocker::Matcher matcher) {
        deliveredOn = QThread::currentThread();
        delivered = std::move(matcher);
        done = true;
    });
    // Delivery needs this thread's event loop, so the loop keeps handling events, and the bound of
    // 500 rounds ends the test if nothing arrives.
    for (int round = 0; round < 500 && !done; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->ruleCount(), web::contentrules::kRuleCount);
    EXPECT_TRUE(delivered->blocks("https://ad.doubleclick.net/x", true, web::WebResourceKind::script));
}

TEST(WebGameAdBlocker, DeliversNothingOnceTheContextIsGone) {
    bool delivered = false;
    {
        QObject context;
        WebGameAdBlocker::compileMatcher(&context, [&](WebGameAdBlocker::Matcher) { delivered = true; });
    }
    // The order matters: the compile must finish first, so that a delivery it had wrongly posted
    // would then be run by processEvents and seen.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace tolvane::app::webgames
