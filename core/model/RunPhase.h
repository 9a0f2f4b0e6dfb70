/*
 * Models a run's phase as a variant, so that a message, a boot fraction or an end reason exists
 * only in the phase it belongs to.
 */
#pragma once

#include <string>
#include <variant>

#include "core/json/JsonValue.h"
#include "core/model/TerminationReason.h"

namespace tolvane::model {

// Where a run stands.
struct RunPhase {
    struct Preparing {
        std::string message;
        friend bool operator==(const Preparing&, const Preparing&) = default;
    };
    struct Booting {
        double fraction = 0.0;  // compared numerically: NaN equals nothing, 0.0 equals -0.0
        friend bool operator==(const Booting&, const Booting&) = default;
    };
    // Even an empty alternative needs its own equality, since comparing the variants requires it
    // of each one.
    struct Running {
        friend bool operator==(const Running&, const Running&) = default;
    };
    struct Stopping {
        friend bool operator==(const Stopping&, const Stopping&) = default;
    };
    struct Terminated {
        TerminationReason reason;
        friend bool operator==(const Terminated&, const Terminated&) = default;
    };

    // The first alternative is the default: a value-initialized RunPhase is Preparing with an
    // empty message.
    std::variant<Preparing, Booting, Running, Stopping, Terminated> value;

    json::JsonValue toJson() const;
    static RunPhase fromJson(const json::JsonValue& value);
    friend bool operator==(const RunPhase&, const RunPhase&) = default;
};

}  // namespace tolvane::model
