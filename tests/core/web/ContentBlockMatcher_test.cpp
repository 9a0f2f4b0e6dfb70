/*
 * Tests the compiled content-block matcher against a second, slower reading of the same JSON rules
 * built on `std::regex`. Both get the same rule text, and a corpus of awkward addresses is put to
 * both as every listed kind of request, first-party and third-party. Hand-written verdicts then
 * pin a few outcomes without relying on the regex reading, so an error common to both would still
 * show there. The last test fixes which rule lists `compile` must turn down rather than answer
 * wrongly.
 */
#include "core/web/ContentBlockMatcher.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/json/JsonReader.h"
#include "core/web/ContentRules.h"

namespace tolvane::web {
namespace {

// The comparison test loops over this list, so a kind left out here is never compared. With both
// parties, each address makes 2 x 7 = 14 requests.
constexpr WebResourceKind kKinds[] = {WebResourceKind::document, WebResourceKind::image, WebResourceKind::styleSheet,
                                      WebResourceKind::script,   WebResourceKind::font,  WebResourceKind::raw,
                                      WebResourceKind::media};

// The rules read the slow way: each url-filter as a regular expression searched in the address, ignoring case.
class RegexRules {
public:
    // Dereferences every lookup without a check, so it needs well-formed rules in which each entry
    // has an action type and each blocking entry a string `url-filter`. The tests compile the same
    // text first and stop if that fails.
    explicit RegexRules(const std::string& rulesJSON) {
        const auto document = json::try_parse_json(rulesJSON);
        for (const json::JsonValue& rule : *document->as_array()) {
            // Hiding rules carry a selector and decide nothing about requests, so only blocking
            // rules are kept.
            if (*rule.get("action")->get("type")->as_str() != "block") continue;
            const json::JsonValue& trigger = *rule.get("trigger");
            Rule parsed{std::regex(std::string(*trigger.get("url-filter")->as_str()),
                                   std::regex::ECMAScript | std::regex::icase),
                        {},
                        {}};
            // A missing `load-type` or `resource-type` leaves its list empty, which `blocks` reads
            // as no restriction.
            if (const auto* load = trigger.get("load-type")) {
                for (const auto& type : *load->as_array()) parsed.loadTypes.emplace_back(*type.as_str());
            }
            if (const auto* kinds = trigger.get("resource-type")) {
                for (const auto& kind : *kinds->as_array()) parsed.kinds.emplace_back(*kind.as_str());
            }
            rules_.push_back(std::move(parsed));
        }
    }

    // A request is blocked as soon as one rule passes all three tests. Order between rules does
    // not matter, because only blocking rules were kept and none can undo another.
    bool blocks(const std::string& url, bool thirdParty, WebResourceKind kind) const {
        for (const Rule& rule : rules_) {
            // Only the first entry is read, which is enough for lists of one. With `third-party`
            // listed and a first-party request, true differs from false and the rule is skipped. A
            // list naming both parties would be misread here, but `compile` is expected to refuse
            // it, as the last test shows.
            if (!rule.loadTypes.empty() && (rule.loadTypes.front() == "third-party") != thirdParty) continue;
            if (!rule.kinds.empty() &&
                std::find(rule.kinds.begin(), rule.kinds.end(), name(kind)) == rule.kinds.end()) {
                continue;
            }
            // A search, not a full match, so a filter may hit in the middle of an address, such as
            // inside a query string. In ECMAScript syntax `.` does not match a line break, which
            // is why the corpus has addresses containing `\n` and `\r`.
            if (std::regex_search(url, rule.filter)) return true;
        }
        return false;
    }

private:
    struct Rule {
        std::regex filter;
        std::vector<std::string> loadTypes;
        std::vector<std::string> kinds;
    };

    // The strings must be spelled exactly as in the rules' `resource-type` lists, since `blocks`
    // compares them as text. A misspelling would make the reference skip rules and disagree with
    // the matcher.
    static std::string name(WebResourceKind kind) {
        switch (kind) {
        case WebResourceKind::document: return "document";
        case WebResourceKind::image: return "image";
        case WebResourceKind::styleSheet: return "style-sheet";
        case WebResourceKind::script: return "script";
        case WebResourceKind::font: return "font";
        case WebResourceKind::raw: return "raw";
        case WebResourceKind::media: return "media";
        }
        return {};
    }

    std::vector<Rule> rules_;
};

// Addresses carry no expected verdict, as the regex reading supplies it, so new ones can be added
// freely. Most sit near a boundary: a lookalike host beside a true subdomain, a port or a bare
// host where a slash might be expected, user info before the host, mixed case, an address nested
// in a query, empty parts. The list is built once, on first use.
const std::vector<std::string>& corpus() {
    static const std::vector<std::string> urls = {
        "https://cdn.example.org/js/ads.js",
        "https://cdn.example.org/wp-content/uploads/2024/cover.png",
        "https://cdn.example.org/uploads/ads/banner.gif",
        "https://cdn.example.org/ads",
        "https://cdn.example.org/ads/",
        "https://cdn.example.org/ADS-top.js",
        "https://cdn.example.org/myads.js",
        "https://cdn.example.org/adsense.js",
        "https://cdn.example.org/adserver_v2/x",
        "https://cdn.example.org/pagead/js/adsbygoogle.js",
        "https://cdn.example.org/a/prebid.min.js",
        "https://cdn.example.org/popunder?x=1",
        "https://cdn.example.org/scripts/popunder",
        "https://cdn.example.org/?q=/ads.",
        "https://ads.example.org/banner.png",
        "http://doubleclick.net/",
        "https://doubleclick.net",
        "https://ad.doubleclick.net/ddm/trackclk/N123",
        "https://a.b.c.doubleclick.net/x",
        "https://AD.DoubleClick.NET/x",
        "https://notdoubleclick.net/x",
        "https://doubleclick.net.evil.example/x",
        "https://doubleclick.network/x",
        "https://doubleclick.net:443/x",
        "https://stats.doubleclick.net:8443/x",
        "https://user@doubleclick.net/x",
        "https://user.@doubleclick.net/x",
        "https://.doubleclick.net/x",
        "https://game.example.org/play?next=https://googlesyndication.com/p",
        "https://game.example.org/play?next=https%3A%2F%2Fgooglesyndication.com%2Fp",
        "https://www.google-analytics.com/analytics.js",
        "https://www.googletagmanager.com/gtm.js",
        "https://adservice.google.com/ddm/fls",
        "https://google.com/adservice",
        "https://fonts.google.com/css",
        "wss://doubleclick.net/x",
        "ftp://cdn.example.org/ads.js",
        "xhttps://ad.doubleclick.net/x",
        "HTTPS://S.AMAZON-ADSYSTEM.COM/",
        "https://c.amazon-adsystem.com/aax2/apstag.js",
        "https://33across.com/x",
        "https://x.33across.com.example/x",
        "https://example.org/\nads.js",
        "https://example.org\n/ads.js",
        "https://example.org/a\nhttps://b.example/ads.js",
        "https://example.org/a\rb/ads.js",
        "http://127.0.0.1:8765/ads.js",
        "http://127.0.0.1:8765/assets/game.wasm",
        "http://localhost/pagead-",
        "http://localhost/pagead",
        "https://example.org/pagead_/",
        "data:text/html,<a href=https://x/ads.>",
        "about:blank",
        "",
        "https://",
        "https:///ads.",
        "http://:/ads?",
        "https://popads.net/",
        "https://serve.popads.net/c?x",
        "https://www.hotjar.com/",
        "https://script.hotjar.com/modules.js",
        "https://hilltopads.net.",
        "https://hilltopads.net./x",
        "https://example.org/a?b=http://criteo.com/",
        "https://example.org/a?b=http://criteo.com",
        "https://static.criteo.net/js/ld/publishertag.js",
    };
    return urls;
}

TEST(ContentBlockMatcher, CompilesTheBrowsersRules) {
    const auto matcher = ContentBlockMatcher::compile(contentrules::rulesJSON());
    ASSERT_TRUE(matcher);
    EXPECT_EQ(matcher->ruleCount(), contentrules::kRuleCount);
    // The selector is compared as one exact string, so reordering the hiding rules or changing the
    // separator between them fails here. The two raw literals join into one.
    EXPECT_EQ(matcher->hidingSelector(),
              R"(ins.adsbygoogle, [id^="google_ads"], [data-ad-slot], [aria-label*="Advertisement"], )"
              R"(iframe[src*="doubleclick"], iframe[src*="googlesyndication"], iframe[src*="amazon-adsystem.com"])");
}

// Every address of the corpus, from another site and from the page's own, as every kind of request.
TEST(ContentBlockMatcher, AgreesWithTheRegularExpressionsOnEveryRequest) {
    // One copy of the text feeds both readers, so a difference can only come from how they read
    // it.
    const std::string rules = contentrules::rulesJSON();
    const auto matcher = ContentBlockMatcher::compile(rules);
    ASSERT_TRUE(matcher);
    const RegexRules reference(rules);
    int blocked = 0;
    for (const std::string& url : corpus()) {
        for (const bool thirdParty : {true, false}) {
            for (const WebResourceKind kind : kKinds) {
                const bool expected = reference.blocks(url, thirdParty, kind);
                EXPECT_EQ(matcher->blocks(url, thirdParty, kind), expected)
                    << url << (thirdParty ? " third-party " : " first-party ") << static_cast<int>(kind);
                blocked += expected ? 1 : 0;
            }
        }
    }
    // Guards against an empty agreement: if the rules matched almost nothing, both sides would say
    // false throughout and every comparison above would still pass.
    EXPECT_GT(blocked, 100);
}

struct Verdict {
    const char* url;
    WebResourceKind kind;
    bool blocked;
};

// The table holds requests from another site. `ads.js` is blocked as a script but passes as a
// style sheet, `myads.js` passes because the name only ends in the same letters, and
// `doubleclick.net` is blocked with `/x` after it but not with `:443/x` or nothing.
TEST(ContentBlockMatcher, BlocksCrossSiteAdvertisingOnly) {
    const auto matcher = ContentBlockMatcher::compile(contentrules::rulesJSON());
    ASSERT_TRUE(matcher);
    const std::vector<Verdict> verdicts = {
        {"https://cdn.example.org/js/ads.js", WebResourceKind::script, true},
        {"https://cdn.example.org/js/ads.js", WebResourceKind::styleSheet, false},
        {"https://cdn.example.org/wp-content/uploads/cover.png", WebResourceKind::image, false},
        {"https://cdn.example.org/myads.js", WebResourceKind::script, false},
        {"https://ad.doubleclick.net/x", WebResourceKind::font, true},
        {"https://doubleclick.net/x", WebResourceKind::media, true},
        {"https://notdoubleclick.net/x", WebResourceKind::script, false},
        {"https://doubleclick.net:443/x", WebResourceKind::script, false},
        {"https://doubleclick.net", WebResourceKind::script, false},
    };
    for (const Verdict& v : verdicts) {
        EXPECT_EQ(matcher->blocks(v.url, true, v.kind), v.blocked) << v.url;
        // The same request from the page's own site must pass whatever the table says, which ties
        // every blocked row to its third-party condition.
        EXPECT_FALSE(matcher->blocks(v.url, false, v.kind)) << v.url << " from the page's own site";
    }
}

// `compile` must give no matcher at all for these, since skipping just the odd rule would silently
// change what is blocked. The inputs include an anchored filter, an unescaped dot in a host, an
// optional group in a path, a domain condition, an unlisted action, an unlisted kind, both parties
// at once, and a top level that is not an array. In the raw strings `\\.` is JSON escaping, so the
// filter itself contains `\.`.
TEST(ContentBlockMatcher, RefusesFiltersItCannotAnswerWithoutARegularExpression) {
    const std::vector<std::string> refused = {
        R"([{"trigger":{"url-filter":"^https://ads\\.example\\.com/"},"action":{"type":"block"}}])",
        R"([{"trigger":{"url-filter":"https?://([^/]*\\.)?ads.example\\.com/.*"},"action":{"type":"block"}}])",
        R"([{"trigger":{"url-filter":"https?://.*/ad(s)?[/?._-].*"},"action":{"type":"block"}}])",
        R"([{"trigger":{"url-filter":".*","if-domain":["x.org"]},"action":{"type":"block"}}])",
        R"([{"trigger":{"url-filter":".*"},"action":{"type":"ignore-previous-rules"}}])",
        R"([{"trigger":{"url-filter":".*","resource-type":["popup"]},"action":{"type":"block"}}])",
        R"([{"trigger":{"url-filter":".*","load-type":["first-party","third-party"]},"action":{"type":"block"}}])",
        R"([{"trigger":{"url-filter":"https?://x/.*"},"action":{"type":"css-display-none","selector":"a"}}])",
        R"({"rules":[]})",
        "not json",
    };
    for (const std::string& rules : refused) EXPECT_FALSE(ContentBlockMatcher::compile(rules)) << rules;
    // An empty array is a valid list, unlike the inputs above: it compiles to a matcher that lets
    // everything through. Callers can therefore tell no rules from unusable rules.
    const auto empty = ContentBlockMatcher::compile("[]");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->blocks("https://doubleclick.net/", true, WebResourceKind::script));
}

}  // namespace
}  // namespace tolvane::web
