#pragma once

#include <string>
#include <string_view>

// Sites by registrable domain ("news.example.co.uk" -> "example.co.uk"), read from the public suffix list
// through libpsl. A host without one (an IP address, a one-label name such as "localhost", a public suffix
// itself) stands for itself. Hosts are compared without regard to ASCII letter case and a trailing dot.
namespace tolvane::app::webgames {

std::string registrableDomain(std::string_view host);

// A request is third-party when its host's site differs from the page's.
bool isThirdParty(std::string_view requestHost, std::string_view pageHost);

}  // namespace tolvane::app::webgames
