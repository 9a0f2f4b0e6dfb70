/*
 * Derives the texts and the score pill of one entry from its catalogue definition and its
 * installed game. Either may be absent, so the methods test for them before reading and fall back
 * to the other source, a fixed text or an empty one. Nothing is stored; each call reads the entry
 * as it stands.
 */
#include "app/home/SpotlightEntry.h"

#include "app/text/ByteCountText.h"
#include "app/text/QtText.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::home {

namespace {

QString utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

bool isBlocked(const catalogue::GameDefinition* definition) {
    return definition != nullptr && definition->status == catalogue::CompatibilityStatus::blockedAntiCheat;
}

// The member's name hides the free function of the same name, so the call needs the home::
// qualifier.
bool SpotlightEntry::isBlocked() const { return home::isBlocked(definition); }

ScorePill SpotlightEntry::score() const {
    // The order sets the priority: a blocked title shows the cloud pill even when it is installed
    // or has a native build.
    if (isBlocked()) return {QStringLiteral("Anti-Cheat"), QStringLiteral("Cloud"), PillTint::orange};
    if (definition != nullptr && definition->hasNativeHostBuild())
        return {qtText(text::platformWordingOfFixedText("Native Mac")), QStringLiteral("120 FPS"), PillTint::cyan};
    // From here caption and metric are independent: an installed game without a definition reads
    // "Installed" and "Ready".
    const bool verified = definition != nullptr && definition->status == catalogue::CompatibilityStatus::verifiedLocal;
    return {isInstalled() ? QStringLiteral("Installed") : QStringLiteral("Verified"),
            verified ? QStringLiteral("60+ FPS") : QStringLiteral("Ready"), PillTint::green};
}

QString SpotlightEntry::summaryText() const {
    if (definition != nullptr && !definition->recommendedNote.empty()) return utf8(definition->recommendedNote);
    // A size of 0 counts as no size, so the text moves on to the invitation.
    if (installedGame && installedGame->sizeBytes != 0) {
        return QStringLiteral("Installed in your Steam bottle (") + fileByteCountText(installedGame->sizeBytes) +
               QStringLiteral(
                   "). Click Play to launch with Tolvane's calibrated settings and background FPS tracking.");
    }
    return qtText(text::platformWordingOfFixedText(
        "Ready to install through Steam and optimize automatically for your Mac's measured hardware profile."));
}

QString SpotlightEntry::platformLabel() const {
    if (definition == nullptr) return QStringLiteral("Steam");
    if (definition->hasNativeHostBuild()) return qtText(text::platformWordingOfFixedText("Native macOS"));
    return utf8(definition->graphicsAPI);
}

QString SpotlightEntry::engineTag() const {
    if (definition != nullptr) return utf8(definition->engineName);
    if (installedGame) return installedGame->sourceEngine;
    return QStringLiteral("CrossOver");
}

QString SpotlightEntry::sizeText() const {
    if (!installedGame || installedGame->sizeBytes == 0) return {};
    return fileByteCountText(installedGame->sizeBytes);
}

}  // namespace tolvane::app::home
