#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// The file `playtime.json` in the support folder: one object whose member names are game keys and whose
// values are {"lastPlayed": "<UTC date, whole seconds>", "totalSeconds": <integer>}, pretty-printed with
// sorted keys and "/" written as "\/". Readers accept both slash forms.
namespace tolvane::app::launch {

inline constexpr const char* kPlaytimeFile = "playtime.json";

struct PlaytimeRecord {
    std::int64_t totalSeconds = 0;
    std::chrono::system_clock::time_point lastPlayed;

    friend bool operator==(const PlaytimeRecord&, const PlaytimeRecord&) = default;
};

using PlaytimeRecords = std::map<std::string, PlaytimeRecord>;

std::string encodePlaytime(const PlaytimeRecords& records);

// The records of the file; none when there is no file. A file that cannot be read, is not JSON or is not an
// object is moved aside and logged; a record that does not decode is skipped and the file copied aside first,
// so one bad record never costs the others.
PlaytimeRecords loadPlaytime(const std::filesystem::path& file);

}  // namespace tolvane::app::launch
