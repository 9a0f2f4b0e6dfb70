#pragma once

#include "core/json/JsonValue.h"

namespace tolvane::model {

// What the catalogue knows about one title.
struct TargetFacts {
    bool needsDirect3D12 = false;
    bool usesKernelAntiCheat = false;

    // A title the catalogue does not list.
    static const TargetFacts unknown;

    json::JsonValue toJson() const;
    static TargetFacts fromJson(const json::JsonValue& value);

    friend bool operator==(const TargetFacts&, const TargetFacts&) = default;
};

inline const TargetFacts TargetFacts::unknown{false, false};

}  // namespace tolvane::model
