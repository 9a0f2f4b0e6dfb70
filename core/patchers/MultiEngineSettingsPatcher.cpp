/*
 * Writes a game profile into an INI or JSON settings file and reports the backup and the changed
 * keys. apply runs the whole sequence under the file's write lock: read, check, edit in memory,
 * back up, then write and verify, with the backup restored if the write fails. The edit is chosen
 * by format; the INI edits are handed to other functions, while the JSON edit is done here on
 * copies of the parsed document. Problems found before the backup leave the settings file
 * untouched.
 */
#include "core/patchers/MultiEngineSettingsPatcher.h"

#include <algorithm>

#include "core/json/JsonReader.h"
#include "core/json/JsonWriter.h"
#include "core/patchers/EnginePresets.h"
#include "core/patchers/Resolution.h"
#include "core/patchers/SettingsBackups.h"
#include "core/patchers/SettingsPatcher.h"
#include "core/patchers/TextLines.h"
#include "core/patchers/VerifiedWrite.h"
#include "core/patchers/WholeSettings.h"
#include "core/patchers/WriteSummary.h"
#include "core/text/Utf8.h"

namespace tolvane::patchers {
namespace {

// Values outside the range stop at its ends: 3000000000 becomes 2147483647, where a plain cast
// would give an unrelated number.
std::int32_t clampedToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// A null pointer or a value of another type gives false; an empty array gives true.
bool isArrayOfObjects(const json::JsonValue* value) {
    const json::JsonValue::Array* array = value ? value->as_array() : nullptr;
    return array && std::all_of(array->begin(), array->end(),
                                [](const json::JsonValue& element) { return element.as_object() != nullptr; });
}

// A copy of `object` whose first member named `key` holds `value` (added at the end when there is none).
json::JsonValue withMember(const json::JsonValue& object, std::string_view key, json::JsonValue value) {
    // The caller must pass an object, since as_object is dereferenced unchecked; isArrayOfObjects
    // and the root check ensure that here.
    json::JsonValue::Object members = *object.as_object();
    const auto found =
        std::find_if(members.begin(), members.end(), [&](const json::JsonMember& m) { return m.key == key; });
    if (found != members.end()) {
        found->value = std::move(value);
    } else {
        members.push_back({std::string(key), std::move(value)});
    }
    return json::JsonValue(std::move(members));
}

bool isIniFormat(ConfigFormat format) {
    return format == ConfigFormat::unrealINI || format == ConfigFormat::creationINI ||
           format == ConfigFormat::reEngineINI;
}

std::string engineLabel(ConfigFormat format) {
    switch (format) {
    case ConfigFormat::unrealINI: return "Unreal INI";
    case ConfigFormat::creationINI: return "Creation INI";
    case ConfigFormat::reEngineINI: return "RE Engine INI";
    case ConfigFormat::jsonConfig: return "JSON";
    case ConfigFormat::rdr2XML:
    case ConfigFormat::none: break;
    }
    return {};
}

PatchOutput edit(ConfigFormat format, std::string_view text, const model::GameProfile& profile, std::int32_t ramGiB) {
    switch (format) {
    case ConfigFormat::unrealINI: return MultiEngineSettingsPatcher::patchUnrealINI(text, profile, ramGiB);
    case ConfigFormat::creationINI: return MultiEngineSettingsPatcher::patchCreationINI(text, profile);
    case ConfigFormat::reEngineINI: return MultiEngineSettingsPatcher::patchREEngineINI(text, profile);
    case ConfigFormat::jsonConfig:
        // An absent result means the document has the wrong shape or none of the options, and
        // becomes an error here so that apply stops before writing.
        if (auto output = MultiEngineSettingsPatcher::patchCyberpunkJSON(text, profile)) return *output;
        throw PatchError::missingKeys({"Resolution", "WindowMode"});
    case ConfigFormat::rdr2XML:
    case ConfigFormat::none: break;
    }
    // Formats with no edit here end in an exception, so an unchanged text is never reported as
    // patched.
    throw PatchError::missingKeys({std::string(textForm(format))});
}

}  // namespace

std::string ApplyReport::summary() const { return writeSummary(changedKeys.size(), engineLabel, {}, backupURL); }

ApplyReport MultiEngineSettingsPatcher::apply(ConfigFormat format, const model::GameProfile& profile,
                                              const Path& settingsFile, std::string_view gameName, std::int32_t ramGiB,
                                              bool isRunning, FileSystem& files) {
    // Checked before locking so that a missing file is reported as such, not as a failure to open
    // its folder.
    if (!files.exists(settingsFile)) throw PatchError::fileMissing(PatchTarget::gameSettings, std::string(gameName));
    if (isRunning) throw PatchError::gameRunning(PatchTarget::gameSettings, std::string(gameName));
    // Held until apply returns, so the text read, the backup and the written result belong
    // together and no other writer using this lock can slip between them.
    const auto lock = files.lockForWriting(settingsFile);
    // Waiting for the lock can take a while, and the file may have gone in the meantime.
    if (!files.exists(settingsFile)) throw PatchError::fileMissing(PatchTarget::gameSettings, std::string(gameName));

    const std::string original = files.readText(settingsFile);
    if (isIniFormat(format)) {
        requireWholeSettings(settingsFile, original, kLibraryIniRules.bom, kLibraryIniRules.trim,
                             PatchTarget::gameSettings, files);
    }
    // The edit runs before the backup is made, so an exception from it leaves neither a backup nor
    // a changed file.
    PatchOutput output = edit(format, original, profile, ramGiB);

    // Read before the write so that both the new file and a restored backup get the original bits;
    // the default serves when they cannot be read.
    const unsigned mode = files.permissions(settingsFile).value_or(kDefaultMode);
    const Path backup = createBackup(settingsFile, files);
    // The first callback puts the backup back after a failed write, and the second turns a failed
    // check into a PatchError. Both capture by reference or nothing, which is fine because they
    // run within this call.
    writeVerified(
        files, settingsFile, output.patchedText, mode,
        [&] { restoreAfterFailedWrite(backup, settingsFile, mode, files); },
        [] { throw PatchError::verificationFailed(PatchTarget::gameSettings); });
    return ApplyReport{backup, std::move(output.changedKeys), engineLabel(format)};
}

// The core library's edits answer for every text; the application has no INI rule of its own behind them.
PatchOutput MultiEngineSettingsPatcher::patchUnrealINI(std::string_view text, const model::GameProfile& profile,
                                                       std::int32_t ramGiB) {
    return patch_unreal_ini(text, profile.resolution, profile.upscaleMode, profile.qualityTier,
                            clampedToInt32(profile.refreshRateHz), ramGiB);
}

PatchOutput MultiEngineSettingsPatcher::patchCreationINI(std::string_view text, const model::GameProfile& profile) {
    return patch_creation_ini(text, profile.resolution);
}

PatchOutput MultiEngineSettingsPatcher::patchREEngineINI(std::string_view text, const model::GameProfile& profile) {
    return patch_re_engine_ini(text, profile.resolution, clampedToInt32(profile.refreshRateHz));
}

std::optional<PatchOutput> MultiEngineSettingsPatcher::patchCyberpunkJSON(std::string_view text,
                                                                          const model::GameProfile& profile) {
    // The mark is cut off first because it is not part of the JSON grammar. Only the local view is
    // shortened.
    if (text.starts_with(tolvane::text::kUtf8ByteOrderMark))
        text.remove_prefix(tolvane::text::kUtf8ByteOrderMark.size());
    const std::optional<json::JsonValue> document = json::try_parse_json(text);
    const json::JsonValue::Object* root = document ? document->as_object() : nullptr;
    // Each element of "data" must be an object, as the loop below passes groups to withMember,
    // which relies on it.
    if (!root || !isArrayOfObjects(document->get("data"))) return std::nullopt;

    const PixelSize size = dimensions(profile.resolution, ResolutionRule::Application);
    const std::vector<std::pair<std::string, json::JsonValue>> wanted = {
        {"Resolution", json::JsonValue(decimalText(size.width) + "x" + decimalText(size.height))},
        {"WindowMode", json::JsonValue("Borderless Windowed")},
        {"VSync", json::JsonValue(false)},
    };
    PatchOutput output;
    // The value the option should hold, or absent when the option is not one of the three.
    const auto newValue = [&](const json::JsonValue& option) -> const json::JsonValue* {
        const json::JsonValue* name = option.get("name");
        const std::optional<std::string_view> optionName = name ? name->as_str() : std::nullopt;
        if (!optionName) return nullptr;
        const auto match =
            std::find_if(wanted.begin(), wanted.end(), [&](const auto& entry) { return entry.first == *optionName; });
        if (match == wanted.end()) return nullptr;
        output.changedKeys.push_back(match->first);
        return &match->second;
    };

    // The groups are copied because the parsed document is constant; the edited array replaces
    // "data" in a further copy at the end.
    json::JsonValue::Array groups = *document->get("data")->as_array();
    for (json::JsonValue& group : groups) {
        const json::JsonValue* options = group.get("options");
        // A group without a proper "options" array is left as it is and does not make the whole
        // edit fail.
        if (!isArrayOfObjects(options)) continue;
        json::JsonValue::Array edited = *options->as_array();
        for (json::JsonValue& option : edited) {
            // An option without a "value" member gains one; its other members are kept.
            if (const json::JsonValue* value = newValue(option)) option = withMember(option, "value", *value);
        }
        group = withMember(group, "options", json::JsonValue(std::move(edited)));
    }
    // No match in any group counts as no result, so the caller does not rewrite a file merely to
    // reformat it.
    if (output.changedKeys.empty()) return std::nullopt;
    output.patchedText = withMember(*document, "data", json::JsonValue(std::move(groups)))
                             .to_json_string(json::WriteOptions{.pretty = true, .sortKeys = true});
    return output;
}

}  // namespace tolvane::patchers
