/*
 * Writes the facts about the host in two JSON forms that differ only in how an absent GPU name
 * appears, and reads either form back. Both writers share one helper, so a new member is added to
 * both at once and in the same position.
 */
#include "core/model/HostSnapshot.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

using json::JsonValue;

namespace {

// With gpuName absent, false drops the member and true writes "gpuName": null; with a name
// present, the flag has no effect.
JsonValue members(const HostSnapshot& host, bool absentGpuAsNull) {
    JsonValue object = JsonValue::object();
    object.add("architecture", toJson(host.architecture));
    object.add("model", host.model);
    object.add("macOSVersion", host.macOSVersion);
    object.add("memoryGB", host.memoryGB);
    object.add("rosettaInstalled", host.rosettaInstalled);
    object.add("hypervisorAvailable", host.hypervisorAvailable);
    // Handled between its neighbours and not at the end, so the member order stays the same in
    // both forms.
    if (host.gpuName) {
        object.add("gpuName", *host.gpuName);
    } else if (absentGpuAsNull) {
        object.add("gpuName", nullptr);
    }
    object.add("gpuHasUnifiedMemory", host.gpuHasUnifiedMemory);
    return object;
}

}  // namespace

JsonValue HostSnapshot::toJson() const { return members(*this, false); }

JsonValue HostSnapshot::toLibraryJson() const { return members(*this, true); }

HostSnapshot HostSnapshot::fromJson(const JsonValue& value) {
    // Fields are assigned by name, so their order is free here. The defaults never stand in for
    // missing data, because a missing required member throws.
    HostSnapshot host;
    host.architecture = architectureFromJson(requireMember(value, "architecture"));
    host.model = requireStringMember(value, "model");
    host.macOSVersion = requireStringMember(value, "macOSVersion");
    host.memoryGB = requireInt64(requireMember(value, "memoryGB"));
    host.rosettaInstalled = requireBoolMember(value, "rosettaInstalled");
    host.hypervisorAvailable = requireBoolMember(value, "hypervisorAvailable");
    // Accepts both a missing member and null, which is what lets this function read the output of
    // toJson and toLibraryJson.
    host.gpuName = optionalStringMember(value, "gpuName");
    host.gpuHasUnifiedMemory = requireBoolMember(value, "gpuHasUnifiedMemory");
    return host;
}

}  // namespace tolvane::model
