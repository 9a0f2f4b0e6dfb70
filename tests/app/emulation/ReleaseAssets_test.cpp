/*
 * Checks how pickReleaseAsset chooses a download from a JSON release listing: by name pattern, in
 * listing order, passing over entries it cannot use. The listings are inline text, so nothing is
 * fetched. Most tests go through `picked`, which reduces the answer to an address or nullopt; the
 * digest test calls the function directly because it needs the sha256 field.
 */
#include "app/emulation/ReleaseAssets.h"

#include <gtest/gtest.h>

namespace tolvane::app::emulation {
namespace {

// The caller's rule for acceptable addresses. Text without a scheme gives an empty one here and is
// refused as well.
bool httpsOnly(const QUrl& address) { return address.scheme() == QLatin1String("https"); }

std::optional<QString> picked(const char* listing, const char* pattern) {
    const auto asset = pickReleaseAsset(QByteArray(listing), QString::fromUtf8(pattern), httpsOnly);
    if (!asset) return std::nullopt;
    return asset->address.toString();
}

TEST(ReleaseAssetsTest, TheFirstMatchingAssetOfTheListingIsFetched) {
    const char* listing = R"([
        {"tag_name": "v2", "assets": [
            {"name": "engine-v2-windows.zip", "browser_download_url": "https://h.test/w2.zip"},
            {"name": "Engine-V2-LINUX-x86_64.AppImage", "browser_download_url": "https://h.test/l2.AppImage"}]},
        {"tag_name": "v1", "assets": [
            {"name": "engine-v1-linux-x86_64.AppImage", "browser_download_url": "https://h.test/l1.AppImage"}]}
    ])";
    struct Case {
        const char* pattern;
        std::optional<QString> address;
    };
    for (const Case& c : {
             // Matching ignores case: the lower-case pattern finds
             // "Engine-V2-LINUX-x86_64.AppImage". The v1 AppImage matches too, but v2 stands
             // earlier in the listing and wins.
             Case{"linux.*\\.appimage$", QStringLiteral("https://h.test/l2.AppImage")},
             Case{"v1-linux", QStringLiteral("https://h.test/l1.AppImage")},
             Case{"ZIP$", QStringLiteral("https://h.test/w2.zip")},
             Case{"^linux", std::nullopt},  // the pattern's own anchors apply
             Case{"macos", std::nullopt},
             Case{"(unclosed", std::nullopt},
         }) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(picked(listing, c.pattern), c.address);
    }
}

// The entries before the last fail in turn: no address, a name that is not text, then http, file
// and scheme-less addresses that httpsOnly refuses. Reaching e-linux shows that a refusal does not
// end the search.
TEST(ReleaseAssetsTest, AssetsThatCannotBeFetchedSafelyArePassedOver) {
    const char* listing = R"([{"assets": [
        {"name": "a-linux.tar.gz"},
        {"name": 7, "browser_download_url": "https://h.test/number.tar.gz"},
        {"name": "b-linux.tar.gz", "browser_download_url": "http://h.test/plain.tar.gz"},
        {"name": "c-linux.tar.gz", "browser_download_url": "file:///etc/passwd"},
        {"name": "d-linux.tar.gz", "browser_download_url": "not a url at all"},
        {"name": "e-linux.tar.gz", "browser_download_url": "https://h.test/e.tar.gz"}
    ]}])";
    EXPECT_EQ(picked(listing, "linux"), QStringLiteral("https://h.test/e.tar.gz"));
}

TEST(ReleaseAssetsTest, AListingThatIsNoArrayGivesNothing) {
    // The inputs are an object at the top, empty text, an array without objects, assets that are
    // not an array, and JSON cut short. Each must give nullopt.
    for (const char* listing : {R"({"message": "Not Found", "assets": [{"name": "x-linux",
                                    "browser_download_url": "https://h.test/x"}]})",
                                "", "[1, \"two\", null]", R"([{"assets": {"name": "x-linux"}}])", "[{"}) {
        SCOPED_TRACE(listing);
        EXPECT_EQ(picked(listing, "linux"), std::nullopt);
    }
}

TEST(ReleaseAssetsTest, TheListingsPublishedDigestComesWithTheAsset) {
    // A SHA-256 digest is 32 bytes, hence 64 hex digits.
    const QByteArray hex(64, 'a');
    struct Case {
        QByteArray digest;
        std::optional<QByteArray> sha256;
    };
    // Upper-case digits come back in lower case, while another algorithm, 63 digits or null give
    // no digest. The strings carry their own quotes so that null can be spliced in as a bare JSON
    // null.
    for (const Case& c : {
             Case{"\"sha256:" + hex.toUpper() + "\"", hex},
             Case{"\"sha256:" + hex + "\"", hex},
             Case{"\"sha1:" + QByteArray(40, 'b') + "\"", std::nullopt},
             Case{"\"sha256:" + hex.left(63) + "\"", std::nullopt},
             Case{"null", std::nullopt},
         }) {
        SCOPED_TRACE(c.digest.toStdString());
        const QByteArray listing =
            R"([{"assets": [{"name": "x.zip", "browser_download_url": "https://h.test/x.zip", "digest": )" + c.digest +
            "}]}]";
        const auto asset = pickReleaseAsset(listing, QStringLiteral("zip"), httpsOnly);
        // An unusable digest does not disqualify the asset; it is still returned, with sha256
        // empty.
        ASSERT_TRUE(asset.has_value());
        EXPECT_EQ(asset->sha256, c.sha256);
    }
}

}  // namespace
}  // namespace tolvane::app::emulation
