// What content blocking costs each request: the compiled rule matcher of the web games browser beside the same
// url-filters searched as std::regex (ECMAScript, ignoring case), over 10,000 cross-site addresses of which half
// are on advertising paths or hosts. Each iteration answers all 10,000; the per-URL figure is the time per item.
#include <benchmark/benchmark.h>

#include <regex>
#include <string>
#include <vector>

#include "app/webgames/ContentBlockMatcher.h"
#include "app/webgames/ContentRules.h"
#include "core/json/JsonReader.h"

namespace {

using tolvane::app::webgames::ContentBlockMatcher;
using tolvane::app::webgames::WebResourceKind;
namespace contentrules = tolvane::app::webgames::contentrules;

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

}  // namespace

BENCHMARK_MAIN();
