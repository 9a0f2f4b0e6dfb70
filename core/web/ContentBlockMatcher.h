#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The content-blocking rules turned into a matcher that gives the verdicts of their regular expressions without
// running one per request: the url-filters are recognised by shape (a domain and its subdomains right before the
// first slash after the scheme; a path segment starting with a word and a separator; everything) and answered by
// a hash lookup of the host's dot suffixes and a scan for the path words. A filter of another shape is refused
// when compiling, so the matcher never guesses. Like the filters, matching ignores letter case and finds an
// address anywhere in the text ("https?://" is not anchored).
namespace tolvane::web {

// The kinds of request a rule's `resource-type` names; `raw` is XHR, fetch, ping and anything unnamed, and
// `document` a main or sub frame.
enum class WebResourceKind : std::uint8_t { document, image, styleSheet, script, font, raw, media };

class ContentBlockMatcher {
public:
    // None when the text is not a rule array or a rule has a filter, load type, resource type or action the
    // matcher does not know.
    static std::optional<ContentBlockMatcher> compile(std::string_view rulesJSON);

    // Whether a block rule applies to a request for `url`; `thirdParty` when the request's site (registrable
    // domain) differs from the page's.
    bool blocks(std::string_view url, bool thirdParty, WebResourceKind kind) const;

    // The selectors of the hiding rules that apply to every page, joined by ", ".
    const std::string& hidingSelector() const { return hidingSelector_; }
    std::size_t ruleCount() const { return ruleCount_; }

private:
    struct Conditions {
        std::uint8_t kinds = 0;  // bit per WebResourceKind
        bool firstParty = true;
        bool thirdParty = true;

        bool hold(bool isThirdParty, WebResourceKind kind) const;
    };
    struct PathWordRule {
        std::string word;  // lower case
        Conditions conditions;
    };

    bool domainRuleApplies(std::string_view url, bool thirdParty, WebResourceKind kind) const;
    bool pathRuleApplies(std::string_view url, bool thirdParty, WebResourceKind kind) const;

    // Lower-case domain -> the conditions of its rules (a domain named twice keeps both).
    std::unordered_multimap<std::string, Conditions> domains_;
    std::vector<PathWordRule> pathWords_;
    std::vector<Conditions> everything_;
    std::string hidingSelector_;
    std::size_t ruleCount_ = 0;
};

}  // namespace tolvane::web
