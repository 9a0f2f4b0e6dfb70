/*
 * Checks how a host is reduced to its site, and how two hosts are compared to tell a cross-site
 * request from the page's own. The tables cover public suffixes, address literals and hosts that
 * only look related.
 */
#include "app/webgames/RegistrableDomain.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane::app::webgames {
namespace {

struct SiteCase {
    const char* host;
    const char* site;
};

TEST(RegistrableDomain, IsTheSiteUnderThePublicSuffix) {
    // The site is the public suffix plus one label, so co.uk keeps three labels of
    // news.example.co.uk. As github.io is itself a suffix, each user there is a separate site. A
    // bare suffix, a single label, an IP address or an empty host comes back whole.
    const std::vector<SiteCase> cases = {
        {"example.org", "example.org"},
        {"www.example.org", "example.org"},
        {"a.b.c.example.org", "example.org"},
        {"news.example.co.uk", "example.co.uk"},
        {"example.co.uk", "example.co.uk"},
        {"WWW.Example.ORG", "example.org"},
        {"www.example.org.", "example.org"},
        {"user.github.io", "user.github.io"},
        {"other.github.io", "other.github.io"},
        {"co.uk", "co.uk"},
        {"localhost", "localhost"},
        {"127.0.0.1", "127.0.0.1"},
        {"10.0.0.2", "10.0.0.2"},
        {"[::1]", "[::1]"},
        {"::1", "::1"},
        {"", ""},
    };
    for (const SiteCase& c : cases) EXPECT_EQ(registrableDomain(c.host), c.site) << c.host;
}

struct PartyCase {
    const char* request;
    const char* page;
    bool thirdParty;
};

TEST(RegistrableDomain, TellsCrossSiteRequestsFromTheSitesOwn) {
    const std::vector<PartyCase> cases = {
        {"cdn.example.org", "www.example.org", false},
        {"example.org", "play.example.org", false},
        {"ads.tracker.net", "www.example.org", true},
        {"example.org.evil.net", "example.org", true},
        {"user.github.io", "other.github.io", true},
        {"127.0.0.1", "127.0.0.1", false},
        {"127.0.0.2", "127.0.0.1", true},
        {"0.0.1", "127.0.0.1", true},
        {"localhost", "127.0.0.1", true},
        {"LOCALHOST", "localhost", false},
    };
    for (const PartyCase& c : cases) {
        EXPECT_EQ(isThirdParty(c.request, c.page), c.thirdParty) << c.request << " from " << c.page;
    }
}

}  // namespace
}  // namespace tolvane::app::webgames
