/*
 * Finds the file to download in a JSON release listing. The listing is parsed once and walked in
 * order, and the first asset that passes the name and address checks is returned with its digest,
 * if a usable one is published. Unsuitable entries are skipped rather than treated as errors.
 */
#include "app/emulation/ReleaseAssets.h"

#include <QRegularExpression>

#include <string_view>

#include "core/json/JsonReader.h"

namespace tolvane::app::emulation {
namespace {

using json::JsonValue;

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// A list whose every element is an object; anything else counts as no list.
const JsonValue::Array* objectList(const JsonValue* value) {
    const JsonValue::Array* list = value ? value->as_array() : nullptr;
    if (!list) return nullptr;
    // One element of another type rejects the whole list, so callers can read members of every
    // element; an empty array still counts as a list.
    for (const JsonValue& element : *list) {
        if (!element.as_object()) return nullptr;
    }
    return list;
}

// "sha256:" followed by 64 hex digits; anything else publishes no usable digest.
std::optional<QByteArray> publishedSha256(const JsonValue* digest) {
    static const QRegularExpression form(QStringLiteral("^sha256:([0-9a-f]{64})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto value = digest ? digest->as_str() : std::nullopt;
    if (!value) return std::nullopt;
    const QRegularExpressionMatch match = form.match(text(*value));
    if (!match.hasMatch()) return std::nullopt;
    // Lower-cased because the pattern ignores case, so that digests compare equal however the
    // listing spells them.
    return match.captured(1).toLower().toLatin1();
}

}  // namespace

std::optional<ReleaseAsset> pickReleaseAsset(const QByteArray& listing, const QString& pattern,
                                             const std::function<bool(const QUrl&)>& isAllowed) {
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!expression.isValid()) return std::nullopt;
    // The pointers taken below lead into this document, so it has to stay alive until the walk
    // ends.
    const auto document = json::try_parse_json(std::string_view(listing.constData(), listing.size()));
    const JsonValue::Array* releases = document ? objectList(&*document) : nullptr;
    if (!releases) return std::nullopt;
    for (const JsonValue& release : *releases) {
        const JsonValue::Array* assets = objectList(release.get("assets"));
        if (!assets) continue;
        for (const JsonValue& asset : *assets) {
            const JsonValue* name = asset.get("name");
            const JsonValue* address = asset.get("browser_download_url");
            if (!name || !name->as_str() || !address || !address->as_str()) continue;
            if (!expression.match(text(*name->as_str())).hasMatch()) continue;
            // Strict parsing refuses a malformed address instead of repairing it, and an address
            // without a scheme is passed over, so the caller's check sees only valid absolute
            // ones.
            const QUrl url(text(*address->as_str()), QUrl::StrictMode);
            if (!url.isValid() || url.isRelative() || !isAllowed(url)) continue;
            // A missing or unusable digest does not disqualify the asset; it is returned without
            // one, and the caller has to deal with that.
            return ReleaseAsset{url, publishedSha256(asset.get("digest"))};
        }
    }
    return std::nullopt;
}

}  // namespace tolvane::app::emulation
