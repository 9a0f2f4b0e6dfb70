#pragma once

#include "core/json/JsonValue.h"
#include "core/model/DateForm.h"
#include "core/model/EngineIdentity.h"
#include "core/model/Uuid.h"

namespace tolvane::model {

// One run that an engine started; engines look runs up by `id`.
struct RunHandle {
    Uuid id;
    EngineID engine = EngineID::wine;
    Uuid profileID;  // the EngineProfile the run was started with
    Timestamp startedAt;

    json::JsonValue toJson(DateForm dates) const;
    static RunHandle fromJson(const json::JsonValue& value, DateForm dates);
    friend bool operator==(const RunHandle&, const RunHandle&) = default;
};

}  // namespace tolvane::model
