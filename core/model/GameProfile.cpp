/*
 * Writes a game profile as a flat JSON object and reads it back, with all members required. The
 * texts for resolution, upscaler and quality are copied as they are and not compared with the
 * known choices.
 */
#include "core/model/GameProfile.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

using json::JsonValue;

JsonValue GameProfile::toJson() const {
    // Built even without notes, since fromJson requires the array and accepts an empty one.
    JsonValue noteList = JsonValue::array();
    for (const std::string& note : notes) noteList.push(note);
    JsonValue object = JsonValue::object();
    object.add("virtualCPUs", virtualCPUs);
    object.add("guestMemoryMiB", guestMemoryMiB);
    object.add("refreshRateHz", refreshRateHz);
    object.add("resolution", resolution);
    object.add("upscaleMode", upscaleMode);
    object.add("qualityTier", qualityTier);
    object.add("notes", std::move(noteList));
    return object;
}

GameProfile GameProfile::fromJson(const JsonValue& value) {
    // Filled by position, so this order must match the fields; the neighbouring integers and
    // strings could be swapped without a compile error.
    return GameProfile{
        requireInt64(requireMember(value, "virtualCPUs")),   requireInt64(requireMember(value, "guestMemoryMiB")),
        requireInt64(requireMember(value, "refreshRateHz")), requireStringMember(value, "resolution"),
        requireStringMember(value, "upscaleMode"),           requireStringMember(value, "qualityTier"),
        requireStringArray(requireMember(value, "notes"))};
}

}  // namespace tolvane::model
