/*
 * Defines the target as one of several alternatives, each with just the data it needs, so a Steam
 * app has no path and a shortcut has no arguments. Targets are made through the factories or from
 * a Case, and the class offers no setters. Code that needs the details visits value(), while
 * simpler callers can use the predicate or the description.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/json/JsonValue.h"

namespace tolvane::model {

// The thing an engine is asked to run.
class EngineTarget {
public:
    struct WindowsExecutable {
        std::string path;
        // One element per argument, in order; nothing here joins or quotes them.
        std::vector<std::string> arguments;
        friend bool operator==(const WindowsExecutable&, const WindowsExecutable&) = default;
    };
    struct BatchScript {
        std::string path;
        std::vector<std::string> arguments;
        friend bool operator==(const BatchScript&, const BatchScript&) = default;
    };
    struct SteamApp {
        // Zero is only the default for an unset number; neither the factory nor fromJson rejects
        // it.
        std::uint32_t appID = 0;
        friend bool operator==(const SteamApp&, const SteamApp&) = default;
    };
    struct ShellLink {
        std::string path;  // a Windows shortcut
        friend bool operator==(const ShellLink&, const ShellLink&) = default;
    };
    using Case = std::variant<WindowsExecutable, BatchScript, SteamApp, ShellLink>;

    // Not explicit, so a Case converts to a target implicitly. A bare alternative such as SteamApp
    // has to be wrapped by an explicit EngineTarget(...), since it would otherwise take two
    // conversions.
    EngineTarget(Case value) : case_(std::move(value)) {}
    static EngineTarget windowsExecutable(std::string path, std::vector<std::string> arguments);
    static EngineTarget batchScript(std::string path, std::vector<std::string> arguments);
    static EngineTarget steamApp(std::uint32_t appID);
    static EngineTarget shellLink(std::string path);

    // The reference points into this object and must not be used after the target is destroyed.
    const Case& value() const { return case_; }
    bool isSteamApp() const { return std::holds_alternative<SteamApp>(case_); }
    // "executable <path>", "batch <path>", "steam app <id>" or "shortcut <path>"; never the arguments.
    std::string description() const;

    json::JsonValue toJson() const;
    static EngineTarget fromJson(const json::JsonValue& value);

    // Equal only when both hold the same alternative with equal fields; a script and an executable
    // with the same path differ.
    friend bool operator==(const EngineTarget&, const EngineTarget&) = default;

private:
    Case case_;
};

}  // namespace tolvane::model
