#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <unordered_map>

#include "core/steam/AppInfoSummary.h"

namespace tolvane::steam {

using AppInfoSummaries = std::unordered_map<std::uint32_t, AppInfoSummary>;

// The store facts of every application in the bytes of appinfo.vdf (layouts 0x07564427, 0x07564428 and
// 0x07564429, the last with its string table of keys), read in one pass without building a tree. A damaged
// record ends the walk over records and damage inside a record ends that record; what was read stays.
AppInfoSummaries parseAppInfo(std::span<const std::uint8_t> bytes);

// parseAppInfo over the file mapped into memory; empty when the file cannot be read.
AppInfoSummaries readAppInfoFile(const std::filesystem::path& path);

}  // namespace tolvane::steam
