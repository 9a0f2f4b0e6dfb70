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

// The application's cloud setting (CloudEnabled or AutoCloud in its block); absent when the block has none.
std::optional<bool> cloudSyncEnabled(std::string_view localConfigText, std::uint32_t appID);

// Play time of every application under an "apps" block; for an id listed twice the record with more minutes.
std::map<std::uint32_t, SteamPlaytimeRecord> parsePlaytimeRecords(std::string_view localConfigText);

// The account's Steam level: the first readable, non-negative PlayerLevel value.
std::optional<std::int64_t> parsePlayerLevel(std::string_view localConfigText);

}  // namespace tolvane::steam
