/*
 * Turns enum values, flags and numbers into the symbols and texts of the web games page. The
 * functions keep no state. Symbols come from constant tables indexed by the enum's numeric value,
 * while the address field's example hosts are looked up by id in the catalogue at each call, so a
 * changed site address there needs no edit here.
 */
#include "app/webgames/WebGamesPageTexts.h"

#include <QUrl>

#include <array>
#include <charconv>
#include <cmath>

#include "app/webgames/RawValueTable.h"
#include "app/webgames/WebGameCatalog.h"

namespace tolvane::app::webgames {

namespace {

// Must follow the enum's order. The size comes from kAllWebGameGenres, so a genre added without a
// symbol here still compiles and gets an empty text.
constexpr std::array<std::string_view, kAllWebGameGenres.size()> kGenreSymbols{
    "square.grid.2x2", "globe",      "scope",    "bolt.fill",       "flag.checkered",
    "cube.fill",       "crown.fill", "sparkles", "puzzlepiece.fill"};

constexpr std::array<std::string_view, kAllWebGraphicsPresets.size()> kPresetSymbols{
    "sparkles", "square.grid.3x3.topleft.filled", "sun.max.fill", "tv", "moon.fill"};

// The games whose sites the address field names as examples.
constexpr std::array<std::string_view, 2> kExampleGameIDs{"slow-roads", "2048-classic"};

QString hostOfGame(std::string_view id) {
    for (const WebGameEntry& game : catalog::games()) {
        if (game.id == id) return QUrl(QString::fromStdString(game.urlString)).host();
    }
    return {};
}

}  // namespace

std::string_view genreSymbol(WebGameGenre genre) { return kGenreSymbols[static_cast<std::size_t>(genre)]; }

std::string_view presetSymbol(WebGraphicsPreset preset) { return kPresetSymbols[static_cast<std::size_t>(preset)]; }

QString gridHeading(WebGameGenre genre) {
    if (genre == WebGameGenre::all) return QStringLiteral("Instant Play & Open-Source Web Ports");
    return qtText(rawValue(genre)) + QStringLiteral(" Web Games");
}

StatusCapsule statusCapsule(bool isPortal, bool requiresOwnFiles) {
    // A portal keeps its text even when it needs the user's own files; only the warning flag
    // differs.
    if (isPortal) return {"Web Hub", requiresOwnFiles};
    return requiresOwnFiles ? StatusCapsule{"Bring Game Files", true} : StatusCapsule{"Ready to Start", false};
}

QString percentText(double factor) {
    // std::round takes halves away from zero.
    const long long percent = std::llround(factor * 100.0);
    // A 64-bit number takes at most 20 characters with its sign, so 24 are enough.
    std::array<char, 24> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), percent);
    if (error != std::errc()) return {};
    // to_chars writes no terminating null, so the length comes from the end pointer.
    return QString::fromLatin1(digits.data(), end - digits.data()) + QLatin1Char('%');
}

QString addressPlaceholder() {
    return QStringLiteral("Enter any game URL (e.g. ") + hostOfGame(kExampleGameIDs[0]) + QStringLiteral(", ") +
           hostOfGame(kExampleGameIDs[1]) + QStringLiteral(") or filter games\u2026");
}

QString guideHelp(const QString& host) {
    return QStringLiteral("Open ") + host + QStringLiteral(" ad-free inside Tolvane");
}

bool hasContent(const QString& text) { return !text.trimmed().isEmpty(); }

}  // namespace tolvane::app::webgames
