#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonValue.h"

namespace tolvane::offline {

enum class OfflineVerdict { WorksOffline, NeedsFirstSignIn, OnlineOnly, Unknown };

std::string_view rawValue(OfflineVerdict verdict);
std::string_view label(OfflineVerdict verdict);
std::optional<OfflineVerdict> verdictFromRaw(std::string_view raw);

struct OfflineClassification {
    OfflineVerdict verdict = OfflineVerdict::Unknown;
    std::string note;

    friend bool operator==(const OfflineClassification&, const OfflineClassification&) = default;
};

// The measured exception for an application, when there is one.
std::optional<OfflineClassification> knownException(std::uint32_t appID);

// Whether a Steam game runs with Steam in Offline Mode, from its store category names.
OfflineClassification classify(std::uint32_t appID, const std::vector<std::string>& categories);

json::JsonValue toJson(const OfflineClassification& classification);

}  // namespace tolvane::offline
