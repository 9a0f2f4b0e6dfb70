/*
 * Reduces a host to its site through libpsl and compares two hosts by that result.
 */
#include "app/webgames/RegistrableDomain.h"

#include <arpa/inet.h>
#include <libpsl.h>

#include "core/text/AsciiCase.h"

namespace tolvane::app::webgames {

namespace {

// The newest of the library's built-in list and the system's (the publicsuffix package); loaded once, read-only
// afterwards, so safe from any thread.
const psl_ctx_t* suffixList() {
    // Initialised on the first call, and once only even if several threads arrive together.
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest != nullptr ? latest : psl_builtin();
    }();
    return list;
}

bool isIPAddress(const std::string& host) {
    // Sixteen bytes hold an IPv6 address, the larger of the two forms.
    unsigned char address[16];
    if (inet_pton(AF_INET, host.c_str(), address) == 1) return true;
    // inet_pton() takes no brackets, so "[::1]" is tried as "::1".
    const std::string bare =
        host.size() > 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
    return inet_pton(AF_INET6, bare.c_str(), address) == 1;
}

}  // namespace

std::string registrableDomain(std::string_view host) {
    std::string name = text::asciiLowercased(host);
    if (!name.empty() && name.back() == '.') name.pop_back();
    if (name.empty() || isIPAddress(name) || suffixList() == nullptr) return name;
    const char* site = psl_registrable_domain(suffixList(), name.c_str());
    return site != nullptr ? std::string(site) : name;
}

bool isThirdParty(std::string_view requestHost, std::string_view pageHost) {
    // An empty page host differs from any named request host, so such a request counts as
    // third-party.
    return registrableDomain(requestHost) != registrableDomain(pageHost);
}

}  // namespace tolvane::app::webgames
