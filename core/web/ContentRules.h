#pragma once

#include <array>
#include <string>
#include <string_view>

// The browser's content-blocking rules as one JSON array in the common content-blocker form: a `trigger`
// (`url-filter`, a regular expression over the whole address, matched anywhere and ignoring letter case;
// `load-type`; `resource-type`) and an `action` (`block`, or `css-display-none` with a `selector`). 52 rules:
// one per advertising, analytics or pop-up domain (the domain and its subdomains, as the host right before the
// first slash), one per advertising path word (a path segment starting with the word and then / ? . _ or -),
// both for cross-site requests only, and one rule hiding advertising boxes on every page.
namespace tolvane::web::contentrules {

inline constexpr std::size_t kDomainRuleCount = 46;
inline constexpr std::size_t kPathRuleCount = 5;
inline constexpr std::size_t kRuleCount = kDomainRuleCount + kPathRuleCount + 1;

// The domains as regular-expression fragments (each dot escaped).
extern const std::array<std::string_view, kDomainRuleCount> kBlockedDomainPatterns;
extern const std::array<std::string_view, kPathRuleCount> kBlockedPathTokens;
// Joined by ", " into the hiding rule's selector.
extern const std::array<std::string_view, 7> kHidingSelectors;

// The rules, compact.
std::string rulesJSON();

}  // namespace tolvane::web::contentrules
