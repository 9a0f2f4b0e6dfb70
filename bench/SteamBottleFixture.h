// A CrossOver tree whose one bottle holds Steam with many installed games and one account that has played each
// of them (play time, last run and a cloud setting in its localconfig.vdf), as a library used for years has; and
// the preferences that make the studio's scan read it.
#pragma once

#include <QString>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings/Defaults.h"

namespace tolvane::bench {

inline void writeBenchFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string benchAppID(int game) { return std::to_string(100000 + game * 7); }

// Writes the tree under `root`: `root`/cxoffice (CrossOver) and `root`/bottles/Bench (the bottle).
inline void writeSteamBottle(const std::filesystem::path& root, int games) {
    writeBenchFile(root / "cxoffice/bin/wine", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(root / "cxoffice/bin/wine", std::filesystem::perms::owner_all);
    const std::filesystem::path steam = root / "bottles/Bench/drive_c/Program Files (x86)/Steam";
    writeBenchFile(root / "bottles/Bench/cxbottle.conf", "[EnvironmentVariables]\n");
    writeBenchFile(steam / "steam.exe", "MZ");
    std::string localConfig =
        "\"UserLocalConfigStore\"\n{\n\t\"Software\"\n\t{\n\t\t\"Valve\"\n\t\t{\n\t\t\t\"Steam\"\n"
        "\t\t\t{\n\t\t\t\t\"PlayerLevel\"\t\t\"12\"\n\t\t\t\t\"apps\"\n\t\t\t\t{\n";
    for (int i = 0; i < games; ++i) {
        const std::string appID = benchAppID(i);
        const std::string name = "Bench Game " + std::to_string(i);
        writeBenchFile(steam / ("steamapps/appmanifest_" + appID + ".acf"),
                       "\"AppState\"\n{\n\t\"appid\"\t\"" + appID + "\"\n\t\"name\"\t\"" + name +
                           "\"\n\t\"StateFlags\"\t\"4\"\n\t\"installdir\"\t\"" + name + "\"\n}\n");
        // An installed game's folder is there; the scan passes over a manifest whose folder is gone.
        writeBenchFile(steam / "steamapps/common" / name / "Game.exe", "MZ");
        localConfig += "\t\t\t\t\t\"" + appID + "\"\n\t\t\t\t\t{\n\t\t\t\t\t\t\"LastPlayed\"\t\t\"" +
                       std::to_string(1700000000 + i) + "\"\n\t\t\t\t\t\t\"Playtime\"\t\t\"" + std::to_string(i % 600) +
                       "\"\n\t\t\t\t\t\t\"CloudEnabled\"\t\t\"" + (i % 3 == 0 ? "0" : "1") + "\"\n\t\t\t\t\t}\n";
    }
    localConfig += "\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}\n";
    writeBenchFile(steam / "userdata/12345678/config/localconfig.vdf", localConfig);
}

// Points the studio's CrossOver preferences at the tree `writeSteamBottle` wrote under `root`.
inline void chooseSteamBottle(const std::filesystem::path& root) {
    using namespace tolvane::app;
    Defaults::write(prefs::kCrossOverRoot, QString::fromStdString((root / "cxoffice").string()));
    Defaults::write(prefs::kCrossOverBottlesRoot, QString::fromStdString((root / "bottles").string()));
    Defaults::write(prefs::kSelectedCrossOverBottle, QStringLiteral("Bench"));
}

}  // namespace tolvane::bench
