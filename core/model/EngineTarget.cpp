/*
 * Builds, describes and serializes the target that an engine runs. The factories move their
 * arguments into the matching variant alternative; description and toJson then test for the
 * alternatives and handle the last one without a test. Reading runs the other way: the case name
 * picks a factory, and the factory receives the decoded payload. Unlike the profile
 * configurations, the payloads here have named members and no "_0" wrapper.
 */
#include "core/model/EngineTarget.h"

#include <charconv>

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

using json::JsonValue;

namespace {

// Shared by executables and batch scripts, whose payloads have the same shape. The argument list
// is written even when it is empty, because fromJson requires the member.
JsonValue pathAndArguments(const std::string& path, const std::vector<std::string>& arguments) {
    JsonValue list = JsonValue::array();
    for (const std::string& argument : arguments) list.push(argument);
    JsonValue payload = JsonValue::object();
    payload.add("path", path);
    payload.add("arguments", std::move(list));
    return payload;
}

}  // namespace

EngineTarget EngineTarget::windowsExecutable(std::string path, std::vector<std::string> arguments) {
    return EngineTarget(WindowsExecutable{std::move(path), std::move(arguments)});
}

EngineTarget EngineTarget::batchScript(std::string path, std::vector<std::string> arguments) {
    return EngineTarget(BatchScript{std::move(path), std::move(arguments)});
}

EngineTarget EngineTarget::steamApp(std::uint32_t appID) { return EngineTarget(SteamApp{appID}); }

EngineTarget EngineTarget::shellLink(std::string path) { return EngineTarget(ShellLink{std::move(path)}); }

std::string EngineTarget::description() const {
    // The arguments are left out on purpose of the format: a target with path "a.exe" and two
    // arguments reads "executable a.exe".
    if (const auto* executable = std::get_if<WindowsExecutable>(&case_)) return "executable " + executable->path;
    if (const auto* script = std::get_if<BatchScript>(&case_)) return "batch " + script->path;
    if (const auto* link = std::get_if<ShellLink>(&case_)) return "shortcut " + link->path;
    // The largest 32-bit value, 4294967295, has ten digits, so sixteen characters are enough and
    // the error code of to_chars needs no check.
    char digits[16];
    // The earlier returns leave only SteamApp, so std::get cannot throw here. A new alternative
    // must be tested before this line.
    const auto end = std::to_chars(digits, digits + sizeof digits, std::get<SteamApp>(case_).appID).ptr;
    // to_chars writes no terminating zero, so the string is built from the range that ends at the
    // returned pointer.
    return "steam app " + std::string(digits, end);
}

JsonValue EngineTarget::toJson() const {
    if (const auto* executable = std::get_if<WindowsExecutable>(&case_)) {
        return taggedCase("windowsExecutable", pathAndArguments(executable->path, executable->arguments));
    }
    if (const auto* script = std::get_if<BatchScript>(&case_)) {
        return taggedCase("batchScript", pathAndArguments(script->path, script->arguments));
    }
    // The remaining two cases share this empty object, and each adds its single member before it
    // is moved out.
    JsonValue payload = JsonValue::object();
    if (const auto* link = std::get_if<ShellLink>(&case_)) {
        payload.add("path", link->path);
        return taggedCase("shellLink", std::move(payload));
    }
    payload.add("appID", std::get<SteamApp>(case_).appID);
    return taggedCase("steamApp", std::move(payload));
}

EngineTarget EngineTarget::fromJson(const JsonValue& value) {
    // The switch depends on the order of these names: "steamApp" yields 2 and "shellLink" yields
    // 3, which falls to the default.
    const TaggedCase tagged = requireTaggedCase(value, {"windowsExecutable", "batchScript", "steamApp", "shellLink"});
    const JsonValue& payload = tagged.payload;
    switch (tagged.index) {
    case 0:
        return windowsExecutable(requireStringMember(payload, "path"),
                                 requireStringArray(requireMember(payload, "arguments")));
    case 1:
        return batchScript(requireStringMember(payload, "path"),
                           requireStringArray(requireMember(payload, "arguments")));
    // Rejects fractions, negative numbers and values above 4294967295 instead of truncating them
    // to another app's number.
    case 2: return steamApp(requireUInt32(requireMember(payload, "appID")));
    default: return shellLink(requireStringMember(payload, "path"));
    }
}

}  // namespace tolvane::model
