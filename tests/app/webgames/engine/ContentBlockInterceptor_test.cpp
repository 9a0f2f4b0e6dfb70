/*
 * Checks how requests of the browser engine are judged against the content rules: first the
 * mapping of resource types to rule kinds, then real page loads. The fixture serves one page that
 * draws on its own site and another, compiles the rules into a matcher and hooks the interceptor
 * into a profile. The tests load that page to its end and read the result from the site's request
 * list, where a blocked request doesn't appear.
 */
#include "app/webgames/engine/ContentBlockInterceptor.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>

#include "app/webgames/ContentBlocking.h"
#include "core/web/ContentRules.h"
#include "tests/app/support/LoopbackWebEngine.h"
#include "tests/app/webgames/LoopbackSite.h"

namespace tolvane::app::webgames {
namespace {

using Type = QWebEngineUrlRequestInfo::ResourceType;

// `raw` takes in what has no kind of its own here, from fetches and sockets to the unknown type.
TEST(ContentBlockInterceptor, NamesEachRequestTypeAsTheRulesDo) {
    const std::vector<std::pair<Type, web::WebResourceKind>> cases = {
        {Type::ResourceTypeMainFrame, web::WebResourceKind::document},
        {Type::ResourceTypeSubFrame, web::WebResourceKind::document},
        {Type::ResourceTypeScript, web::WebResourceKind::script},
        {Type::ResourceTypeWorker, web::WebResourceKind::script},
        {Type::ResourceTypeImage, web::WebResourceKind::image},
        {Type::ResourceTypeFavicon, web::WebResourceKind::image},
        {Type::ResourceTypeStylesheet, web::WebResourceKind::styleSheet},
        {Type::ResourceTypeFontResource, web::WebResourceKind::font},
        {Type::ResourceTypeMedia, web::WebResourceKind::media},
        {Type::ResourceTypeXhr, web::WebResourceKind::raw},
        {Type::ResourceTypePing, web::WebResourceKind::raw},
        {Type::ResourceTypeWebSocket, web::WebResourceKind::raw},
        {Type::ResourceTypeSubResource, web::WebResourceKind::raw},
        {Type::ResourceTypeUnknown, web::WebResourceKind::raw},
    };
    for (const auto& [type, kind] : cases) EXPECT_EQ(ContentBlockInterceptor::kindOf(type), kind) << type;
}

// A real page of the browser engine on a loopback site; "localhost" is another site than "127.0.0.1".
class InterceptedPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tolvane::testing::keepWebEngineOnLoopback(); }

    void SetUp() override {
        // The title turns to 'done' after the load event and the fetch, and catch() comes before
        // then(), so a blocked fetch still ends the wait.
        const QByteArray page =
            "<!doctype html><html><head><title>loading</title>"
            "<link rel=stylesheet href='" +
            site.otherSiteURL("/ads.css").toEncoded() +
            "'>"
            "<script src='" +
            site.otherSiteURL("/js/ads.js").toEncoded() +
            "'></script></head><body>"
            "<img src='" +
            site.otherSiteURL("/wp-content/uploads/cover.png").toEncoded() +
            "'>"
            "<img src='" +
            site.url("/ads/banner.png").toEncoded() +
            "'>"
            "<script>window.onload = function() { fetch('" +
            site.otherSiteURL("/pagead/track").toEncoded() +
            "').catch(function() {}).then(function() { document.title = 'done'; }); };</script>"
            "</body></html>";
        site.put(QStringLiteral("/index.html"), page, "text/html");
        site.put(QStringLiteral("/ads.css"), "body{}", "text/css");
        site.put(QStringLiteral("/js/ads.js"), "window.adRan = true;", "text/javascript");
        site.put(QStringLiteral("/wp-content/uploads/cover.png"), "", "image/png");
        site.put(QStringLiteral("/ads/banner.png"), "", "image/png");
        site.put(QStringLiteral("/pagead/track"), "{}", "application/json");
        auto matcher = web::ContentBlockMatcher::compile(web::contentrules::rulesJSON());
        ASSERT_TRUE(matcher);
        blocking.setMatcher(std::make_shared<const web::ContentBlockMatcher>(std::move(*matcher)));
        // The profile doesn't own the interceptor, so `interceptor` is declared before it and
        // destroyed after it.
        profile.setUrlRequestInterceptor(&interceptor);
    }

    // Loads the page and waits until its last request has been answered.
    void loadPage() {
        QWebEnginePage page(&profile);
        // Watching starts before the load, so no title change is missed; the loop rereads the
        // title after each change because the first may be 'loading'.
        QSignalSpy title(&page, &QWebEnginePage::titleChanged);
        page.load(site.url(QStringLiteral("/index.html")));
        while (page.title() != QStringLiteral("done")) ASSERT_TRUE(title.wait(30000)) << "the page never finished";
    }

    testing::LoopbackSite site;
    ContentBlocking blocking;
    ContentBlockInterceptor interceptor{blocking};
    QWebEngineProfile profile;
};

TEST_F(InterceptedPageTest, BlocksCrossSiteAdvertisingRequestsWhileOn) {
    blocking.setBlocking(true);
    loadPage();
    const QStringList paths = site.paths();
    // /ads.css and cover.png come from the other site and still pass, while /ads/banner.png is on
    // the page's own site.
    for (const char* reached : {"/index.html", "/ads.css", "/wp-content/uploads/cover.png", "/ads/banner.png"}) {
        EXPECT_TRUE(paths.contains(QString::fromLatin1(reached))) << reached;
    }
    // The page has finished by now, so a missing path means a stopped request and not a late one.
    for (const char* blocked : {"/js/ads.js", "/pagead/track"}) {
        EXPECT_FALSE(paths.contains(QString::fromLatin1(blocked))) << blocked;
    }

    // Without this the first load's paths would still be listed and could satisfy the checks
    // below.
    site.forget();
    blocking.setBlocking(false);
    loadPage();
    for (const char* reached : {"/index.html", "/js/ads.js", "/pagead/track"}) {
        EXPECT_TRUE(site.paths().contains(QString::fromLatin1(reached))) << reached;
    }
}

TEST_F(InterceptedPageTest, AsksTheOpenedPageNotToTrack) {
    loadPage();
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(site.requests().isEmpty());
    for (const testing::LoopbackSite::Request& request : site.requests()) {
        const bool isPage = request.path == QStringLiteral("/index.html");
        // The equality works both ways: the page itself must carry the header and its subresources
        // must not.
        EXPECT_EQ(request.head.contains("\r\nDNT: 1"), isPage) << request.path.toStdString();
    }
}

}  // namespace
}  // namespace tolvane::app::webgames
