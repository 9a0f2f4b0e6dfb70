#include "app/optimize/SettingsTarget.h"

#include "core/catalogue/GameCatalog.h"
#include "core/paths/DriveCPath.h"

namespace tolvane::app::optimize {

namespace fs = std::filesystem;

namespace {

// Windows compares names without regard to case: the file, else its folder, as spelled on disk.
fs::path spelledOnDisk(const fs::path& driveC, const fs::path& literal) {
    const std::string relative = literal.lexically_relative(driveC).generic_string();
    if (auto found = paths::resolveInDriveC(driveC, relative)) return *found;
    const fs::path folder = fs::path(relative).parent_path();
    if (!folder.empty()) {
        if (auto found = paths::resolveInDriveC(driveC, folder.generic_string())) return *found / literal.filename();
    }
    return literal;
}

// Calls `visit` with each catalogue game that has a settings file below drive C and that file's path as the
// catalogue spells it, in catalogue order.
template <typename Visit>
void forEachTargetRow(const fs::path& bottle, const std::string& windowsUser, Visit visit) {
    for (const catalogue::GameDefinition& row : catalogue::definitions()) {
        if (row.configFormat == patchers::ConfigFormat::none || !row.relativeSettingsPath) continue;
        const std::optional<fs::path> literal = row.resolvedSettingsPath(bottle, windowsUser);
        if (literal) visit(row, *literal);
    }
}

}  // namespace

std::vector<SettingsTarget> settingsTargets(const fs::path& bottle, const std::string& windowsUser) {
    std::vector<SettingsTarget> targets;
    const fs::path driveC = bottle / "drive_c";
    forEachTargetRow(bottle, windowsUser, [&](const catalogue::GameDefinition& row, const fs::path& literal) {
        targets.push_back(SettingsTarget{row.appID, row.title, spelledOnDisk(driveC, literal), row.configFormat, true});
    });
    return targets;
}

std::unordered_set<std::uint32_t> settingsTargetIDs(const fs::path& bottle, const std::string& windowsUser) {
    std::unordered_set<std::uint32_t> ids;
    forEachTargetRow(bottle, windowsUser,
                     [&](const catalogue::GameDefinition& row, const fs::path&) { ids.insert(row.appID); });
    return ids;
}

std::optional<SettingsTarget> settingsTarget(std::uint32_t appID, const fs::path& bottle,
                                             const std::string& windowsUser) {
    for (SettingsTarget& target : settingsTargets(bottle, windowsUser)) {
        if (target.appID == appID) return std::move(target);
    }
    return std::nullopt;
}

}  // namespace tolvane::app::optimize
