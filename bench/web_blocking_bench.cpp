// What content blocking costs: the compiled rule matcher of the web games browser beside the same url-filters
// searched as std::regex (ECMAScript, ignoring case), over 10,000 cross-site addresses of which half are on
// advertising paths or hosts (each iteration answers all 10,000; the per-URL figure is the time per item); then
// the real browser (its controller, profile and interceptor in the stage's view) loading a page with blocking off
// and on, alternately, five times each. The page is the one given as the only argument, or by default one of its
// own on the loopback interface that asks for 300 pictures of another site, half of them on advertising paths.
// The last line holds both load times (medians) and both per-URL costs.
// Usage: web_blocking_bench [google benchmark options] [page-url]
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "app/webgames/BrowserEngineLibrary.h"
#include "app/webgames/WebGameBrowserController.h"
#include "bench/WallTimeComparison.h"
#include "core/json/JsonReader.h"
#include "core/web/ContentBlockMatcher.h"
#include "core/web/ContentRules.h"
#include "tests/app/webgames/LoopbackSite.h"
#include "tests/app/webgames/StageView.h"

namespace {

using tolvane::web::ContentBlockMatcher;
using tolvane::web::WebResourceKind;
namespace contentrules = tolvane::web::contentrules;

constexpr int kURLCount = 10'000;

const std::vector<std::string>& urls() {
    static const std::vector<std::string> list = [] {
        const std::vector<std::string> adForms = {
            "https://cdn{n}.example-cdn.org/js/ads.js?v={n}",
            "https://ad.doubleclick.net/ddm/adj/N{n}/B{n};sz=300x250",
            "https://static{n}.site.example/pagead/show_ads_impl.js",
            "https://c.amazon-adsystem.com/aax2/apstag.js?{n}",
            "https://assets.example.net/lib/prebid.{n}.min.js",
        };
        const std::vector<std::string> plainForms = {
            "https://cdn{n}.example-cdn.org/wp-content/uploads/2024/cover-{n}.jpg",
            "https://games.example.org/play/level-{n}/assets/sprites.png",
            "https://fonts.example.com/css2?family=Inter&v={n}",
            "https://api.example.io/v1/scores?game=doom&page={n}",
            "https://media.example.tv/streams/{n}/segment-00012.ts",
        };
        std::vector<std::string> all;
        for (int i = 0; i < kURLCount; ++i) {
            const auto& forms = i % 2 == 0 ? adForms : plainForms;
            std::string url = forms[(i / 2) % forms.size()];
            for (std::size_t at = url.find("{n}"); at != std::string::npos; at = url.find("{n}")) {
                url.replace(at, 3, std::to_string(i));
            }
            all.push_back(std::move(url));
        }
        return all;
    }();
    return list;
}

std::vector<std::regex> blockFilters() {
    std::vector<std::regex> filters;
    const auto rules = tolvane::json::try_parse_json(contentrules::rulesJSON());
    for (const auto& rule : *rules->as_array()) {
        if (*rule.get("action")->get("type")->as_str() != "block") continue;
        filters.emplace_back(std::string(*rule.get("trigger")->get("url-filter")->as_str()),
                             std::regex::ECMAScript | std::regex::icase | std::regex::optimize);
    }
    return filters;
}

void MatcherPerURL(benchmark::State& state) {
    const auto matcher = ContentBlockMatcher::compile(contentrules::rulesJSON());
    if (!matcher) {
        state.SkipWithError("the rules did not compile");
        return;
    }
    int blocked = 0;
    for (auto _ : state) {
        blocked = 0;
        for (const std::string& url : urls()) blocked += matcher->blocks(url, true, WebResourceKind::script) ? 1 : 0;
        benchmark::DoNotOptimize(blocked);
    }
    state.SetItemsProcessed(state.iterations() * kURLCount);
    state.counters["blocked"] = blocked;
}
BENCHMARK(MatcherPerURL)->Unit(benchmark::kMillisecond);

// The same verdicts the slow way (the path rules' resource types include scripts, so every filter applies).
void RegexPerURL(benchmark::State& state) {
    const std::vector<std::regex> filters = blockFilters();
    int blocked = 0;
    for (auto _ : state) {
        blocked = 0;
        for (const std::string& url : urls()) {
            bool hit = false;
            for (const std::regex& filter : filters) {
                if (std::regex_search(url, filter)) {
                    hit = true;
                    break;
                }
            }
            blocked += hit ? 1 : 0;
        }
        benchmark::DoNotOptimize(blocked);
    }
    state.SetItemsProcessed(state.iterations() * kURLCount);
    state.counters["blocked"] = blocked;
}
BENCHMARK(RegexPerURL)->Unit(benchmark::kMillisecond);

using tolvane::app::webgames::WebGameBrowserController;
using tolvane::app::webgames::WebGameEntry;
using tolvane::app::webgames::testing::LoopbackSite;
using tolvane::app::webgames::testing::StageView;

constexpr int kPageRequests = 300;
constexpr int kRounds = 5;

// A transparent picture of one pixel.
const QByteArray kPixel = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

// Serves round `round`'s page: 300 pictures from "localhost" (another site than the page's 127.0.0.1), the even
// ones on an advertising path. Each round has addresses of its own and the site forbids storing its answers, so
// no picture comes from the cache and no round needs the cache cleared (a load started while the engine is still
// clearing it never gets under way).
QUrl servePage(LoopbackSite& site, int round) {
    QByteArray html = "<html><head><title>Blocking</title></head><body>";
    for (int i = 0; i < kPageRequests; ++i) {
        const QString path = QStringLiteral("/r%1/%2/%3.gif")
                                 .arg(round)
                                 .arg(i % 2 == 0 ? QStringLiteral("pagead") : QStringLiteral("media"))
                                 .arg(i);
        site.put(path, kPixel, "image/gif");
        html += "<img src=\"" + site.otherSiteURL(path).toEncoded() + "\" width=1 height=1>";
    }
    html += "</body></html>";
    const QString page = QStringLiteral("/page-%1.html").arg(round);
    site.put(page, html, "text/html");
    return site.url(page);
}

// Milliseconds from opening the address until the page and everything it asked for has loaded; -1 after 60 s.
double loadMilliseconds(WebGameBrowserController& browser, const QUrl& url) {
    WebGameEntry entry;
    entry.id = "bench";
    entry.title = "Bench";
    entry.urlString = url.toString().toStdString();
    QEventLoop loop;
    bool started = false;
    QObject::connect(&browser, &WebGameBrowserController::loadingChanged, &loop, [&] {
        if (browser.isLoading())
            started = true;
        else if (started)
            loop.quit();
    });
    QTimer::singleShot(60'000, &loop, [&] { loop.exit(1); });
    QElapsedTimer clock;
    clock.start();
    browser.open(entry, false);
    const bool timedOut = loop.exec() != 0;
    return timedOut ? -1.0 : static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // The engine refuses to run as root inside its sandbox; the bench is often run as root on build machines.
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS",
             "--disable-background-networking --disable-component-update --disable-sync --no-first-run "
             "--disable-domain-reliability --disable-breakpad",
             0);
    // A home of the bench's own: the browser's profile, with its cookies and cache, and the choices the bench
    // makes are never the user's.
    const QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary folder for the bench's home\n");
        return 1;
    }
    ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) ::unsetenv(variable);
    benchmark::Initialize(&argc, argv);
    const QString givenPage = argc >= 2 ? QString::fromLocal8Bit(argv[argc - 1]) : QString();
    tolvane::bench::WallTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    tolvane::app::webgames::prepareForBrowserEngine();
    QGuiApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane Bench"));
    LoopbackSite site;
    WebGameBrowserController browser;
    StageView stage(browser);
    if (!stage.ready()) {
        std::fprintf(stderr, "the stage's web view could not be made\n");
        return 1;
    }
    std::vector<double> off;
    std::vector<double> on;
    for (int round = 0; round < kRounds; ++round) {
        for (const bool blocking : {false, true}) {
            browser.setAdBlockerEnabled(blocking);
            const QUrl page = givenPage.isEmpty() ? servePage(site, round * 2 + (blocking ? 1 : 0)) : QUrl(givenPage);
            const double milliseconds = loadMilliseconds(browser, page);
            if (milliseconds < 0) {
                std::fprintf(stderr, "the page did not load within 60 s\n");
                return 1;
            }
            (blocking ? on : off).push_back(milliseconds);
        }
    }
    const auto perURL = [&](const char* name) {
        const auto found = reporter.wallTimes.find(name);
        return found == reporter.wallTimes.end() ? -1.0 : found->second * 1000.0 / kURLCount;
    };
    const double matcher = perURL("MatcherPerURL");
    const double regex = perURL("RegexPerURL");
    using tolvane::bench::median;
    using tolvane::text::fixedNotation;
    std::cout << "page load blocking off " << fixedNotation(median(off), 1) << " ms, on "
              << fixedNotation(median(on), 1) << " ms (medians of " << kRounds << "); matcher "
              << fixedNotation(matcher, 3) << " us per URL, std::regex " << fixedNotation(regex, 3) << " us per URL ("
              << fixedNotation(matcher > 0 ? regex / matcher : 0.0, 0)
              << "x); targets under 2 us, 20x or better, on no slower than off" << std::endl;
    return 0;
}
