/*
 * Defines the event value that an engine run produces: a variant whose alternatives carry a new
 * phase, a batch of output lines, the end of output, or the reason for termination. Consumers look
 * at the variant to learn the kind, and the JSON pair carries the same distinction across a
 * serialized form. Equality compares the kind first and then the payload.
 */
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/model/LogChannel.h"
#include "core/model/RunPhase.h"
#include "core/model/TerminationReason.h"

namespace tolvane::model {

// One item of an engine's event stream for a run.
struct EngineEvent {
    struct PhaseChanged {
        RunPhase phase;
        friend bool operator==(const PhaseChanged&, const PhaseChanged&) = default;
    };
    struct Log {
        LogChannel channel = LogChannel::stdout_;
        std::vector<std::string> lines;  // in the order they were read
        friend bool operator==(const Log&, const Log&) = default;
    };
    // Has no fields because the alternative itself is the whole message, so two of these always
    // compare equal.
    struct OutputClosed {
        friend bool operator==(const OutputClosed&, const OutputClosed&) = default;
    };
    struct Terminated {
        TerminationReason reason;
        friend bool operator==(const Terminated&, const Terminated&) = default;
    };

    // A default-constructed event holds the first alternative, so moving PhaseChanged changes that
    // default.
    std::variant<PhaseChanged, Log, OutputClosed, Terminated> value;

    json::JsonValue toJson() const;
    static EngineEvent fromJson(const json::JsonValue& value);
    friend bool operator==(const EngineEvent&, const EngineEvent&) = default;
};

}  // namespace tolvane::model
