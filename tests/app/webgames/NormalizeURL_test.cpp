#include "app/webgames/NormalizeURL.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <vector>

namespace tolvane::app::webgames {
namespace {

enum class Kind { refused, address, search };

struct Case {
    const char* typed;
    Kind kind;
    // The address for `address`; the search words for `search`.
    const char* expected;
};

TEST(NormalizeURL, TurnsTypedTextIntoAnAddressASearchOrNothing) {
    const std::vector<Case> cases = {
        {"https://example.org/play", Kind::address, "https://example.org/play"},
        {"  http://example.org  \n", Kind::address, "http://example.org"},
        {"HTTPS://Example.org/Game", Kind::address, "https://example.org/Game"},
        {"ftp://example.org/file", Kind::refused, ""},
        {"javascript://alert(1)", Kind::refused, ""},
        {"file:///etc/passwd", Kind::refused, ""},
        {"localhost", Kind::address, "http://localhost"},
        // Host names are read without regard to case, as the browser reads them.
        {"LocalHost:8080/game", Kind::address, "http://localhost:8080/game"},
        {"localhost:3000", Kind::address, "http://localhost:3000"},
        {"example.org:8443/play", Kind::address, "https://example.org:8443/play"},
        {"games.example.org/2048", Kind::address, "https://games.example.org/2048"},
        // A dotted number is an address: the browser reads the host as the IPv4 address 3.0.0.14, as here.
        {"3.14", Kind::address, "https://3.0.0.14"},
        {"myhost:8080", Kind::search, "myhost:8080"},
        {"mailto:someone@example.org", Kind::refused, ""},
        {"about:blank", Kind::refused, ""},
        {"view-source:x", Kind::refused, ""},
        {"best games.io for kids", Kind::search, "best games.io for kids"},
        {"quake", Kind::search, "quake"},
        {"c++ tips & tricks = fun?", Kind::search, "c++ tips & tricks = fun?"},
        {"100% free#games", Kind::search, "100% free#games"},
        {"   \n\t ", Kind::refused, ""},
        {"", Kind::refused, ""},
    };
    for (const Case& c : cases) {
        const auto url = normalizeURL(QString::fromUtf8(c.typed));
        switch (c.kind) {
        case Kind::refused: EXPECT_EQ(url, std::nullopt) << c.typed; break;
        case Kind::address:
            ASSERT_TRUE(url) << c.typed;
            EXPECT_EQ(url->toString().toStdString(), c.expected) << c.typed;
            break;
        case Kind::search: {
            ASSERT_TRUE(url) << c.typed;
            EXPECT_EQ(url->scheme(), QStringLiteral("https")) << c.typed;
            EXPECT_EQ(url->host(), QStringLiteral("duckduckgo.com")) << c.typed;
            const QUrlQuery query(*url);
            EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 1) << c.typed;
            EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).toStdString(), c.expected)
                << c.typed;
            // What the search service reads: a "+" in a query is a space to it, so none may stand for itself.
            EXPECT_FALSE(url->query(QUrl::FullyEncoded).contains(u'+')) << url->toString().toStdString();
            break;
        }
        }
    }
}

}  // namespace
}  // namespace tolvane::app::webgames
