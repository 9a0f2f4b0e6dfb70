/*
 * Writes the status document the phone reads, as JSON text in two parts: the games array, and
 * everything else as an opening and a closing around it. `companionStatusDocument` joins them into
 * one string, while `companionStatusPieces` takes games already written and returns three pieces
 * to be sent in order, so the costly array can be reused while the rest is written afresh.
 * `BridgeProbeCache` likewise spares repeated probes, keeping one result for a set lifetime and
 * sharing it between threads under a lock.
 */
#include "app/companion/MobilePayload.h"

#include <ctime>

#include "core/json/JsonValue.h"
#include "core/json/JsonWriter.h"
#include "core/steam/SteamManifest.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app {
namespace {

// Used for the games and for the text around them alike, so that the separately written parts read
// as one evenly laid out document.
constexpr json::WriteOptions kDocumentOptions{.pretty = true};
// A game written pretty takes some 300 bytes.
constexpr std::size_t kWrittenGameBytes = 320;

// 7 gives "07" and 12 stays "12".
std::string twoDigits(int value) {
    std::string text = text::formatInteger(value);
    return text.size() < 2 ? "0" + text : text;
}

// ISO 8601 in UTC to the second: 2026-12-17T02:14:48Z.
std::string isoSeconds(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    // Fills a local struct; plain gmtime uses a shared buffer, which documents written on several
    // background threads would overwrite for each other.
    gmtime_r(&seconds, &parts);
    // `tm_year` counts from 1900 and `tm_mon` from 0, so December 2026 is held as 126 and 11.
    return text::formatInteger(parts.tm_year + 1900) + "-" + twoDigits(parts.tm_mon + 1) + "-" +
           twoDigits(parts.tm_mday) + "T" + twoDigits(parts.tm_hour) + ":" + twoDigits(parts.tm_min) + ":" +
           twoDigits(parts.tm_sec) + "Z";
}

// Either lookup may be unset. The keys are written all the same, with the Unknown verdict, an
// empty note and false, so every game has the same shape.
json::JsonValue gameJson(const SteamGame& game, const PayloadFacts& facts) {
    const std::optional<offline::OfflineEntry> entry =
        facts.offlineEntry ? facts.offlineEntry(game.appID) : std::nullopt;
    json::JsonValue out = json::JsonValue::object();
    out.add("appid", game.appID);
    out.add("name", game.name.toStdString());
    out.add("sizeBytes", game.sizeBytes);
    out.add("installState", steam::rawValue(game.installState));
    out.add("offline", offline::rawValue(entry ? entry->verdict : offline::OfflineVerdict::Unknown));
    out.add("note", entry ? entry->note : std::string());
    out.add("autoOptimized", facts.autoOptimized && facts.autoOptimized(game.appID));
    return out;
}

// A withheld address and one that does not exist both come out as an empty string; the reader has
// to look at "pairing" to tell which it may be.
std::string shownAddress(bool include, const std::optional<std::string>& address) {
    return include && address ? *address : std::string();
}

// Everything of the document but the games, written around the place where they go.
json::DocumentAround documentAroundGames(const SnapshotContext& context, const SnapshotRequest& request,
                                         const std::optional<LastRun>& lastRun,
                                         const bridge::StreamingStatus& streaming,
                                         std::chrono::system_clock::time_point now) {
    json::JsonValue pairing = json::JsonValue::object();
    pairing.add("authenticated", request.includeNetworkAddresses);
    pairing.add("rejected", request.pairingRejected);
    pairing.add("locked", request.pairingLocked);
    pairing.add("attemptsLeft", request.attemptsLeft);

    json::JsonValue document = json::JsonValue::object();
    document.add("app", "Tolvane");
    document.add("version", request.version);
    document.add("macName", request.macName);
    document.add("generatedAt", isoSeconds(now));
    document.add("pairing", std::move(pairing));
    // From here on, facts that are not there leave their key out altogether instead of writing a
    // null.
    if (context.runningGame) document.add("runningGame", context.runningGame->toStdString());
    if (context.selectedAppID) document.add("selectedAppID", *context.selectedAppID);
    if (lastRun) {
        json::JsonValue run = json::JsonValue::object();
        run.add("averageFPS", lastRun->averageFPS);
        run.add("low1FPS", lastRun->low1FPS);
        run.add("frames", lastRun->frames);
        document.add("lastRun", std::move(run));
    }
    if (context.profile) {
        json::JsonValue profile = json::JsonValue::object();
        profile.add("resolution", context.profile->resolution);
        profile.add("upscaleMode", context.profile->upscaleMode);
        profile.add("qualityTier", context.profile->qualityTier);
        profile.add("refreshRateHz", context.profile->refreshRateHz);
        document.add("profile", std::move(profile));
    }
    const std::optional<std::string> preferred = streaming.preferredAddress();
    const bool include = request.includeNetworkAddresses;
    json::JsonValue stream = json::JsonValue::object();
    // Worked out from the real address, not the shown one: without a code the phone may read
    // "ready" as true beside an empty "preferredAddress".
    stream.add("ready", streaming.controlPageListening && preferred.has_value());
    stream.add("localAddress", shownAddress(include, streaming.localAddress));
    stream.add("tailscaleAddress", shownAddress(include, streaming.tailscaleAddress));
    stream.add("preferredAddress", shownAddress(include, preferred));
    document.add("streaming", std::move(stream));
    return json::write_object_around(document, "games", kDocumentOptions);
}

}  // namespace

std::string companionStatusDocument(const SnapshotContext& context, const SnapshotRequest& request,
                                    const std::optional<LastRun>& lastRun, const bridge::StreamingStatus& streaming,
                                    const PayloadFacts& facts, std::chrono::system_clock::time_point now) {
    const json::DocumentAround around = documentAroundGames(context, request, lastRun, streaming, now);
    // Stands in when the context has no games list, so "games" is then an empty array.
    const std::vector<SteamGame> none;
    return around.opening + writeCompanionGames(context.games ? *context.games : none, facts) + around.closing;
}

std::string writeCompanionGames(const std::vector<SteamGame>& games, const PayloadFacts& facts) {
    json::JsonValue array = json::JsonValue::array();
    for (const SteamGame& game : games) array.push(gameJson(game, facts));
    // For 500 games 160,002 bytes are reserved. This is an estimate, not a limit: longer names or
    // notes just make the string grow.
    std::string written;
    // Growing the text from nothing would copy a large library's games again and again.
    written.reserve(games.size() * kWrittenGameBytes + 2);
    // The 1 is the nesting depth: the array sits one level inside the document's object, and its
    // indentation has to match the text around it.
    json::write_nested(array, written, kDocumentOptions, 1);
    return written;
}

QByteArrayList companionStatusPieces(const QByteArray& writtenGames, const SnapshotContext& context,
                                     const SnapshotRequest& request, const std::optional<LastRun>& lastRun,
                                     const bridge::StreamingStatus& streaming,
                                     std::chrono::system_clock::time_point now) {
    // Holds the requester's pairing state and perhaps the addresses, so it is written per request
    // and must not be shared as the games are.
    const json::DocumentAround around = documentAroundGames(context, request, lastRun, streaming, now);
    // The order is that of the finished document. The games go in without copying their bytes,
    // since QByteArray shares its data.
    return {QByteArray::fromStdString(around.opening), writtenGames, QByteArray::fromStdString(around.closing)};
}

BridgeProbeCache::BridgeProbeCache(Probe probe, std::chrono::milliseconds lifetime, AgingValue<Probed>::Clock clock)
    : probe_(std::move(probe)), probed_(lifetime, std::move(clock)) {}

BridgeProbeCache::Probed BridgeProbeCache::snapshot() {
    {
        std::lock_guard guard(lock_);
        // The value is copied while the lock is held, because another thread's store may replace
        // the kept one right after.
        if (probed_.isFresh()) return *probed_.kept();
    }
    // Probed without the lock: requests that find the values old at the same time each probe, and the later store
    // wins.
    Probed fresh = probe_();
    std::lock_guard guard(lock_);
    probed_.store(fresh);
    return fresh;
}

}  // namespace tolvane::app
