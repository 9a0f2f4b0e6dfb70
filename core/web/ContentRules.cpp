/*
 * Holds the lists of blocked domains, path words and hidden page elements and turns them into one
 * JSON rule array. rulesJSON() writes the domain rules first, then the path rules, then a single
 * hiding rule, and serialises the result on each call. The small helpers build the nested objects,
 * taking their parts by value and moving them into place.
 */
#include "core/web/ContentRules.h"

#include "core/json/JsonValue.h"

namespace tolvane::web::contentrules {

// The size comes from kDomainRuleCount: one entry too many fails to compile, but one too few
// leaves an empty view at the end, from which rulesJSON() would still build a rule. Change the
// count together with the list.
const std::array<std::string_view, kDomainRuleCount> kBlockedDomainPatterns = {
    R"(doubleclick\.net)",
    R"(googlesyndication\.com)",
    R"(googleadservices\.com)",
    R"(google-analytics\.com)",
    R"(googletagservices\.com)",
    R"(adservice\.google\.com)",
    R"(adnxs\.com)",
    R"(advertising\.com)",
    R"(adsrvr\.org)",
    R"(amazon-adsystem\.com)",
    R"(criteo\.com)",
    R"(criteo\.net)",
    R"(taboola\.com)",
    R"(outbrain\.com)",
    R"(pubmatic\.com)",
    R"(rubiconproject\.com)",
    R"(openx\.net)",
    R"(casalemedia\.com)",
    R"(scorecardresearch\.com)",
    R"(quantserve\.com)",
    R"(moatads\.com)",
    R"(serving-sys\.com)",
    R"(smartadserver\.com)",
    R"(yieldmo\.com)",
    R"(sharethrough\.com)",
    R"(adform\.net)",
    R"(propellerads\.com)",
    R"(popads\.net)",
    R"(popcash\.net)",
    R"(adsterra\.com)",
    R"(exoclick\.com)",
    R"(juicyads\.com)",
    R"(trafficjunky\.net)",
    R"(hotjar\.com)",
    R"(mixpanel\.com)",
    R"(chartbeat\.com)",
    R"(zedo\.com)",
    R"(revcontent\.com)",
    R"(mgid\.com)",
    R"(bidswitch\.net)",
    R"(33across\.com)",
    R"(indexww\.com)",
    R"(onclickads\.net)",
    R"(adcash\.com)",
    R"(clickadu\.com)",
    R"(hilltopads\.net)",
};

// A word must be followed by a separator to match, so "ads" does not cover "adserver", which needs
// its own entry. Letters and digits need no escaping in the filter.
const std::array<std::string_view, kPathRuleCount> kBlockedPathTokens = {"ads", "adserver", "pagead", "popunder",
                                                                         "prebid"};

const std::array<std::string_view, 7> kHidingSelectors = {
    "ins.adsbygoogle",
    R"([id^="google_ads"])",
    "[data-ad-slot]",
    R"([aria-label*="Advertisement"])",
    R"(iframe[src*="doubleclick"])",
    R"(iframe[src*="googlesyndication"])",
    R"(iframe[src*="amazon-adsystem.com"])",
};

namespace {

json::JsonValue texts(std::initializer_list<std::string_view> values) {
    json::JsonValue array = json::JsonValue::array();
    for (const std::string_view value : values) array.push(value);
    return array;
}

json::JsonValue rule(json::JsonValue trigger, json::JsonValue action) {
    json::JsonValue object = json::JsonValue::object();
    object.add("trigger", std::move(trigger));
    object.add("action", std::move(action));
    return object;
}

json::JsonValue blockAction() {
    json::JsonValue action = json::JsonValue::object();
    action.add("type", "block");
    return action;
}

}  // namespace

std::string rulesJSON() {
    json::JsonValue rules = json::JsonValue::array();
    for (const std::string_view domain : kBlockedDomainPatterns) {
        json::JsonValue trigger = json::JsonValue::object();
        // The first entry becomes `https?://([^/]*\.)?doubleclick\.net/.*`. ContentBlockMatcher
        // recognises this exact text around the domain and refuses other shapes, so the two must
        // change together; the same holds for the path filter below.
        trigger.add("url-filter", std::string(R"(https?://([^/]*\.)?)") + std::string(domain) + "/.*");
        trigger.add("load-type", texts({"third-party"}));
        rules.push(rule(std::move(trigger), blockAction()));
    }
    for (const std::string_view token : kBlockedPathTokens) {
        json::JsonValue trigger = json::JsonValue::object();
        trigger.add("url-filter", std::string("https?://.*/") + std::string(token) + "[/?._-].*");
        trigger.add("load-type", texts({"third-party"}));
        // Path words are a looser sign than a domain, and these rules leave style sheets, fonts
        // and media alone.
        trigger.add("resource-type", texts({"script", "image", "raw", "document"}));
        rules.push(rule(std::move(trigger), blockAction()));
    }
    // This trigger has no load type or resource type; ContentBlockMatcher::compile() refuses a
    // hiding rule that has either.
    json::JsonValue trigger = json::JsonValue::object();
    trigger.add("url-filter", ".*");
    json::JsonValue action = json::JsonValue::object();
    action.add("type", "css-display-none");
    std::string selector;
    for (const std::string_view one : kHidingSelectors) {
        if (!selector.empty()) selector += ", ";
        selector += one;
    }
    action.add("selector", selector);
    rules.push(rule(std::move(trigger), std::move(action)));
    return rules.to_json_string();
}

}  // namespace tolvane::web::contentrules
