/*
 * Compiles a JSON rule list into three lookup structures and a hiding selector, then answers
 * requests from them without regular expressions. compile() sorts block rules by filter shape into
 * a list for everything, a multimap of domains and a list of path words, each entry carrying its
 * load-type and resource-type conditions. blocks() asks the three in turn, and one rule whose
 * address part and conditions both hold is enough. Domains and words are stored in lower case, so
 * matching folds just the address.
 */
#include "core/web/ContentBlockMatcher.h"

#include "core/json/JsonReader.h"
#include "core/text/AsciiCase.h"

namespace tolvane::web {

namespace {

constexpr std::string_view kDomainFilterHead = R"(https?://([^/]*\.)?)";
constexpr std::string_view kDomainFilterTail = "/.*";
constexpr std::string_view kPathFilterHead = "https?://.*/";
constexpr std::string_view kPathFilterTail = "[/?._-].*";
constexpr std::string_view kEverythingFilter = ".*";
// Must hold the same characters as the bracket class in kPathFilterTail, since the scan tests
// these in place of the expression.
constexpr std::string_view kPathSeparators = "/?._-";

constexpr std::uint8_t bit(WebResourceKind kind) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
}
// One bit for each of the seven kinds, 0 to 6. Another enumerator needs a wider mask here, or
// rules without a resource type would miss it.
constexpr std::uint8_t kAllKinds = 0x7F;

bool isAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "ads\.example\.com" -> "ads.example.com"; none unless only letters, digits, "-" and escaped dots.
std::optional<std::string> unescapedDomain(std::string_view fragment) {
    std::string domain;
    for (std::size_t at = 0; at < fragment.size(); ++at) {
        const char c = fragment[at];
        // A backslash counts just as part of an escaped dot. A bare dot, which would match any
        // character in the expression, falls through to the refusal, as does a backslash before
        // anything else.
        if (c == '\\' && at + 1 < fragment.size() && fragment[at + 1] == '.') {
            domain += '.';
            ++at;
        } else if (isAlphanumeric(c) || c == '-') {
            domain += text::asciiLower(c);
        } else {
            return std::nullopt;
        }
    }
    if (domain.empty()) return std::nullopt;
    return domain;
}

// Accepts letters and digits alone, so the fragment has no character with a special meaning in an
// expression and can be compared literally. The result is lower case because startsWithFolded()
// does not fold its prefix.
std::optional<std::string> pathWord(std::string_view fragment) {
    if (fragment.empty()) return std::nullopt;
    for (const char c : fragment) {
        if (!isAlphanumeric(c)) return std::nullopt;
    }
    return text::asciiLowercased(fragment);
}

std::optional<WebResourceKind> resourceKind(std::string_view name) {
    if (name == "document") return WebResourceKind::document;
    if (name == "image") return WebResourceKind::image;
    if (name == "style-sheet") return WebResourceKind::styleSheet;
    if (name == "script") return WebResourceKind::script;
    if (name == "font") return WebResourceKind::font;
    if (name == "raw") return WebResourceKind::raw;
    if (name == "media") return WebResourceKind::media;
    return std::nullopt;
}

// Texts of a trigger member: absent member -> empty list; none when it is not an array of texts.
std::optional<std::vector<std::string_view>> textList(const json::JsonValue& trigger, std::string_view name) {
    std::vector<std::string_view> values;
    const json::JsonValue* member = trigger.get(name);
    if (member == nullptr) return values;
    if (member->as_array() == nullptr) return std::nullopt;
    for (const json::JsonValue& element : *member->as_array()) {
        const auto text = element.as_str();
        if (!text) return std::nullopt;
        values.push_back(*text);
    }
    return values;
}

// `at` must not exceed text.size(), or the unsigned subtraction wraps and the length check passes
// wrongly. `lowerPrefix` must already be in lower case.
bool startsWithFolded(std::string_view text, std::size_t at, std::string_view lowerPrefix) {
    if (text.size() - at < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        if (text::asciiLower(text[at + i]) != lowerPrefix[i]) return false;
    }
    return true;
}

// Whether "://" at `colon` ends "http" or "https" (any letter case).
bool endsWebScheme(std::string_view url, std::size_t colon) {
    return (colon >= 4 && startsWithFolded(url, colon - 4, "http")) ||
           (colon >= 5 && startsWithFolded(url, colon - 5, "https"));
}

bool isLineTerminator(char c) { return c == '\n' || c == '\r'; }

}  // namespace

// Both parts must hold: the side the request is on is allowed, and its kind's bit is set.
bool ContentBlockMatcher::Conditions::hold(bool isThirdParty, WebResourceKind kind) const {
    return (isThirdParty ? thirdParty : firstParty) && (kinds & bit(kind)) != 0;
}

std::optional<ContentBlockMatcher> ContentBlockMatcher::compile(std::string_view rulesJSON) {
    const auto document = json::try_parse_json(rulesJSON);
    if (!document || document->as_array() == nullptr) return std::nullopt;
    ContentBlockMatcher matcher;
    // One rule that cannot be represented discards the whole list, so a caller never gets a
    // matcher that covers part of the rules.
    for (const json::JsonValue& rule : *document->as_array()) {
        const json::JsonValue* trigger = rule.get("trigger");
        const json::JsonValue* action = rule.get("action");
        if (trigger == nullptr || action == nullptr) return std::nullopt;
        const auto filterText =
            trigger->get("url-filter") != nullptr ? trigger->get("url-filter")->as_str() : std::nullopt;
        const auto type = action->get("type") != nullptr ? action->get("type")->as_str() : std::nullopt;
        const auto loadTypes = textList(*trigger, "load-type");
        const auto kinds = textList(*trigger, "resource-type");
        if (!filterText || !type || !loadTypes || !kinds) return std::nullopt;
        // Other trigger members are refused, because skipping a condition would make the rule
        // apply more widely than written.
        for (const auto& member : *trigger->as_object()) {
            if (member.key != "url-filter" && member.key != "load-type" && member.key != "resource-type") {
                return std::nullopt;
            }
        }

        Conditions conditions;
        // Starts from no bits when kinds are listed, so the loop adds exactly those. A missing or
        // empty list means all kinds.
        conditions.kinds = kinds->empty() ? kAllKinds : 0;
        for (const std::string_view name : *kinds) {
            const auto kind = resourceKind(name);
            if (!kind) return std::nullopt;
            conditions.kinds |= bit(*kind);
        }
        // At most one load type is accepted; with none, both defaults stay true. "third-party"
        // gives firstParty = false and thirdParty = true.
        if (loadTypes->size() > 1) return std::nullopt;
        if (loadTypes->size() == 1) {
            if (loadTypes->front() != "third-party" && loadTypes->front() != "first-party") return std::nullopt;
            conditions.firstParty = loadTypes->front() == "first-party";
            conditions.thirdParty = !conditions.firstParty;
        }

        const std::string_view filter = *filterText;
        if (*type == "css-display-none") {
            const json::JsonValue* selector = action->get("selector");
            // hidingSelector_ is one text without conditions, so a hiding rule limited to some
            // addresses, load types or kinds could not be kept faithfully and is refused.
            if (filter != kEverythingFilter || !loadTypes->empty() || !kinds->empty() || selector == nullptr ||
                !selector->as_str()) {
                return std::nullopt;
            }
            if (!matcher.hidingSelector_.empty()) matcher.hidingSelector_ += ", ";
            matcher.hidingSelector_ += *selector->as_str();
        } else if (*type != "block") {
            return std::nullopt;
        } else if (filter == kEverythingFilter) {
            matcher.everything_.push_back(conditions);
        } else if (filter.starts_with(kDomainFilterHead) && filter.ends_with(kDomainFilterTail)) {
            // The head and tail cannot overlap in a filter that has both, so the length does not
            // wrap; the same goes for the path shape below. `https?://([^/]*\.)?ads\.net/.*`
            // leaves `ads\.net`, stored as "ads.net".
            const auto domain = unescapedDomain(filter.substr(
                kDomainFilterHead.size(), filter.size() - kDomainFilterHead.size() - kDomainFilterTail.size()));
            if (!domain) return std::nullopt;
            matcher.domains_.emplace(*domain, conditions);
        } else if (filter.starts_with(kPathFilterHead) && filter.ends_with(kPathFilterTail)) {
            const auto word = pathWord(
                filter.substr(kPathFilterHead.size(), filter.size() - kPathFilterHead.size() - kPathFilterTail.size()));
            if (!word) return std::nullopt;
            matcher.pathWords_.push_back({*word, conditions});
        } else {
            return std::nullopt;
        }
        ++matcher.ruleCount_;
    }
    return matcher;
}

bool ContentBlockMatcher::blocks(std::string_view url, bool thirdParty, WebResourceKind kind) const {
    for (const Conditions& conditions : everything_) {
        if (conditions.hold(thirdParty, kind)) return true;
    }
    return domainRuleApplies(url, thirdParty, kind) || pathRuleApplies(url, thirdParty, kind);
}

// "https?://([^/]*\.)?D/": at some "http://" or "https://", the text up to the next slash is D or ends in ".D".
bool ContentBlockMatcher::domainRuleApplies(std::string_view url, bool thirdParty, WebResourceKind kind) const {
    if (domains_.empty()) return false;
    std::string host;
    for (std::size_t colon = url.find("://"); colon != std::string_view::npos; colon = url.find("://", colon + 1)) {
        if (!endsWebScheme(url, colon)) continue;
        const std::size_t start = colon + 3;
        const std::size_t slash = url.find('/', start);
        // With no slash after this scheme there can be no further "://" either, so the search can
        // end here.
        if (slash == std::string_view::npos) return false;
        host = text::asciiLowercased(url.substr(start, slash - start));
        // Looks up the host, then what follows each dot: "cdn.ads.net", "ads.net", "net". Cutting
        // just after dots keeps "badads.net" from matching "ads.net". A port stays part of the
        // text, so "ads.net:8080" does not match either.
        for (std::size_t from = 0; from != std::string::npos;) {
            const auto [first, last] = domains_.equal_range(host.substr(from));
            for (auto rule = first; rule != last; ++rule) {
                if (rule->second.hold(thirdParty, kind)) return true;
            }
            const std::size_t dot = host.find('.', from);
            from = dot == std::string::npos ? dot : dot + 1;
        }
    }
    return false;
}

// "https?://.*/W[/?._-]": a slash after some "http://" or "https://" on the same line, then the word and a
// separator.
bool ContentBlockMatcher::pathRuleApplies(std::string_view url, bool thirdParty, WebResourceKind kind) const {
    // Skips the scan of the address when no path rule covers this kind and side.
    bool anyApplies = false;
    for (const PathWordRule& rule : pathWords_) anyApplies = anyApplies || rule.conditions.hold(thirdParty, kind);
    if (!anyApplies) return false;

    // First position at which a slash may start a word, or npos while no web scheme has been seen
    // on the current line. Once set, it stays until a line break, since the filter's ".*" spans
    // everything up to there.
    std::size_t armedFrom = std::string_view::npos;
    for (std::size_t at = 0; at < url.size(); ++at) {
        const char c = url[at];
        if (isLineTerminator(c)) {
            armedFrom = std::string_view::npos;
            continue;
        }
        if (armedFrom == std::string_view::npos && c == ':' && url.substr(at, 3) == "://" && endsWebScheme(url, at)) {
            // Skips the two slashes of "://" itself, which belong to the scheme and not to the
            // path.
            armedFrom = at + 3;
        }
        if (c != '/' || armedFrom == std::string_view::npos || at < armedFrom) continue;
        for (const PathWordRule& rule : pathWords_) {
            const std::size_t end = at + 1 + rule.word.size();
            if (end < url.size() && startsWithFolded(url, at + 1, rule.word) &&
                kPathSeparators.find(url[end]) != std::string_view::npos && rule.conditions.hold(thirdParty, kind)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace tolvane::web
