#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::steam {

// One application's play time as an account's localconfig.vdf records it.
struct SteamPlaytimeRecord {
    std::uint32_t appID = 0;
    std::int64_t playtimeMinutes = 0;
    std::int64_t playtime2WeeksMinutes = 0;
    std::optional<double> lastPlayedUnixSeconds;

    double hours() const { return static_cast<double>(playtimeMinutes) / 60.0; }
    std::string formattedPlaytime() const;

    friend bool operator==(const SteamPlaytimeRecord&, const SteamPlaytimeRecord&) = default;
};

// The one text form of a number of minutes: "0 min", "45 min", "1.0 hr", "1.5 hrs".
std::string formatMinutes(std::int64_t minutes);

// Every application's cloud setting, read in one pass: the first CloudEnabled or AutoCloud line inside a block
// named by the application's id (its nested blocks included). Applications without one are absent.
std::map<std::uint32_t, bool> cloudSyncSettings(std::string_view localConfigText);

// One application's entry of cloudSyncSettings; absent when the text has no setting for it. A caller asking
// about many applications reads the whole map once instead.
std::optional<bool> cloudSyncEnabled(std::string_view localConfigText, std::uint32_t appID);

// Play time of every application under an "apps" block; for an id listed twice the record with more minutes.
std::map<std::uint32_t, SteamPlaytimeRecord> parsePlaytimeRecords(std::string_view localConfigText);

// The account's Steam level: the first readable, non-negative PlayerLevel value.
std::optional<std::int64_t> parsePlayerLevel(std::string_view localConfigText);

}  // namespace tolvane::steam
