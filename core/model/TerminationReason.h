/*
 * Models why a run ended as a variant in which only an exit and a crash carry a number, so a
 * reader has to pick the alternative before using a code or signal.
 */
#pragma once

#include <cstdint>
#include <variant>

#include "core/json/JsonValue.h"

namespace tolvane::model {

// Why a run ended.
struct TerminationReason {
    struct Exited {
        std::int32_t code = 0;
        friend bool operator==(const Exited&, const Exited&) = default;
    };
    struct LauncherDetached {
        friend bool operator==(const LauncherDetached&, const LauncherDetached&) = default;
    };
    struct GracefulStop {
        friend bool operator==(const GracefulStop&, const GracefulStop&) = default;
    };
    struct ForceKilled {
        friend bool operator==(const ForceKilled&, const ForceKilled&) = default;
    };
    struct Crashed {
        std::int32_t signal = 0;
        friend bool operator==(const Crashed&, const Crashed&) = default;
    };
    struct WorkerDisconnected {
        friend bool operator==(const WorkerDisconnected&, const WorkerDisconnected&) = default;
    };

    // A value-initialized reason is Exited with code 0, because a variant starts as its first
    // alternative; putting another type first would change that default.
    std::variant<Exited, LauncherDetached, GracefulStop, ForceKilled, Crashed, WorkerDisconnected> value;

    json::JsonValue toJson() const;
    static TerminationReason fromJson(const json::JsonValue& value);
    friend bool operator==(const TerminationReason&, const TerminationReason&) = default;
};

}  // namespace tolvane::model
