#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tolvane::app::emulation {

// The asset of a release listing that a download fetches, and the SHA-256 the listing publishes for it
// (GitHub's "digest": "sha256:<hex>") as lower-case hex, when it gives one.
struct ReleaseAsset {
    QUrl address;
    std::optional<QByteArray> sha256;
};

// The first asset, in the listing's order of releases and of their assets, whose name matches `pattern`
// (ignoring case, anywhere in the name unless the pattern anchors it) and whose address parses and passes
// `isAllowed`; any other asset is passed over, and so is a release whose "assets" is not a list of objects.
// Absent when the pattern does not compile, the listing is not a JSON list of objects, or nothing matches.
std::optional<ReleaseAsset> pickReleaseAsset(const QByteArray& listing, const QString& pattern,
                                             const std::function<bool(const QUrl&)>& isAllowed);

}  // namespace tolvane::app::emulation
