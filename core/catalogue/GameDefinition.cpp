/*
 * Answers questions about one catalogue title and carries it to and from JSON. The host system,
 * fixed at compile time, decides which native-build flag counts, and the badge depends on that
 * answer. The settings path is worked out from text alone: the user name is checked, put in place
 * of its placeholder, and the result joined piece by piece below the bottle, without looking at
 * the disk. toJson and fromJson use the same member names, so a name changed in one must change in
 * the other.
 */
#include "core/catalogue/GameDefinition.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::catalogue {

using json::JsonValue;

namespace {

// Both slash kinds are refused because the name becomes a single folder of a Windows drive. A NUL
// is refused too, since system calls that take C strings would cut the path there.
bool isPlainPathComponent(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The search resumes behind the inserted value, so a value that itself holds the placeholder is
// not expanded again. With "{USER}" as the user name, searching from the same spot would never
// end.
std::string replacingAll(std::string text, std::string_view placeholder, std::string_view value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

}  // namespace

bool GameDefinition::supportsAutoSettings() const {
    // Both halves are needed: a format without a path leaves nothing to open, and a path without a
    // format leaves no way to edit it.
    return configFormat != patchers::ConfigFormat::none && relativeSettingsPath.has_value();
}

bool GameDefinition::hasNativeHostBuild() const {
#if defined(__APPLE__)
    return nativeMacOSAvailable;
#else
    // Every build for a system other than Apple's reads the Linux flag.
    return nativeLinuxAvailable;
#endif
}

std::string_view GameDefinition::statusBadge() const {
    if (status == CompatibilityStatus::nativePreferred && !hasNativeHostBuild()) return "Native macOS Port";
    return badgeLabel(status);
}

std::optional<std::filesystem::path> GameDefinition::resolvedSettingsPath(const std::filesystem::path& bottle,
                                                                          const std::string& windowsUser) const {
    if (!relativeSettingsPath) return std::nullopt;
    if (relativeSettingsPath->starts_with("<game>") || relativeSettingsPath->starts_with("HKCU")) return std::nullopt;
    // Checked before the substitution, because afterwards a slash in the name could not be told
    // from the path's own separators.
    if (!isPlainPathComponent(windowsUser)) return std::nullopt;
    std::filesystem::path location = bottle / "drive_c";
    const std::string relative = replacingAll(*relativeSettingsPath, "{USER}", windowsUser);
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        // Empty pieces are skipped, so doubled, leading and trailing slashes do no harm:
        // "/users//ann/" adds just "users" and "ann". Appending a piece with a leading slash would
        // make it absolute and replace the bottle's path instead of extending it.
        if (slash > start) location /= relative.substr(start, slash - start);
        start = slash + 1;
    }
    return location;
}

JsonValue GameDefinition::toJson() const {
    JsonValue names = JsonValue::array();
    for (const std::string& name : processNames) names.push(name);
    JsonValue object = JsonValue::object();
    object.add("appID", appID);
    object.add("title", title);
    object.add("processNames", std::move(names));
    object.add("configFormat", patchers::textForm(configFormat));
    if (relativeSettingsPath) object.add("relativeSettingsPath", *relativeSettingsPath);
    object.add("facts", facts.toJson());
    object.add("recommendedNote", recommendedNote);
    object.add("engineName", engineName);
    object.add("graphicsAPI", graphicsAPI);
    object.add("recommendedBackend", model::toJson(recommendedBackend));
    object.add("minRamGiB", minRamGiB);
    object.add("nativeMacOSAvailable", nativeMacOSAvailable);
    object.add("nativeLinuxAvailable", nativeLinuxAvailable);
    object.add("status", textForm(status));
    return object;
}

GameDefinition GameDefinition::fromJson(const JsonValue& value) {
    using model::DecodeError;
    // The two closed-set texts are decoded first and kept as optionals, so an unknown one throws
    // before the record is filled. The dereferences of format and status further down rely on
    // these checks.
    const auto format = patchers::configFormatFromText(model::requireStringMember(value, "configFormat"));
    if (!format) throw DecodeError(DecodeError::Kind::dataCorrupted, "Unknown settings format.");
    const auto status = compatibilityStatusFromText(model::requireStringMember(value, "status"));
    if (!status) throw DecodeError(DecodeError::Kind::dataCorrupted, "Unknown compatibility status.");
    GameDefinition definition;
    definition.appID = model::requireUInt32(model::requireMember(value, "appID"));
    definition.title = model::requireStringMember(value, "title");
    definition.processNames = model::requireStringArray(model::requireMember(value, "processNames"));
    definition.configFormat = *format;
    definition.relativeSettingsPath = model::optionalStringMember(value, "relativeSettingsPath");
    definition.facts = model::TargetFacts::fromJson(model::requireMember(value, "facts"));
    definition.recommendedNote = model::requireStringMember(value, "recommendedNote");
    definition.engineName = model::requireStringMember(value, "engineName");
    definition.graphicsAPI = model::requireStringMember(value, "graphicsAPI");
    definition.recommendedBackend = model::graphicsBackendFromJson(model::requireMember(value, "recommendedBackend"));
    definition.minRamGiB = model::requireInt64(model::requireMember(value, "minRamGiB"));
    definition.nativeMacOSAvailable = model::requireBoolMember(value, "nativeMacOSAvailable");
    // Records written before the Linux flag existed name no Linux build.
    if (const JsonValue* flag = model::optionalMember(value, "nativeLinuxAvailable"))
        definition.nativeLinuxAvailable = model::requireBool(*flag);
    definition.status = *status;
    return definition;
}

}  // namespace tolvane::catalogue
