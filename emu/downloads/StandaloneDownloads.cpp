/*
 * Looks up a standalone engine in a constant table and hands back a copy of its row with the notes
 * adapted to the platform. Which fields carry a value depends on the download kind: the GitHub
 * rows have both a repository and an asset pattern, the source build has a repository but no
 * pattern, and the Forgejo row has a pattern but no repository. Callers therefore have to look at
 * the kind before they use either field. The patterns end in `$`, so a release asset with
 * something after the expected ending, such as ".zip.sha256", is not picked.
 */
#include "emu/downloads/StandaloneDownloads.h"

#include <array>
#include "core/text/PlatformWording.h"

namespace zentaris::downloads {

namespace {

// Asset patterns name the projects' Linux x86-64 builds (AppImages where a project ships one); each is stored
// exactly as the host's regular expression engine reads it.
constexpr std::array<StandaloneDownload, 14> kEngines = {{
    {"standalone:jgenesis", "github_release", "jgenesis", "jsgroth/jgenesis", R"(linux.*\.(zip|tar\.gz|AppImage)$)",
     "Native 11-system companion (Genesis/CD/32X/SMS/GG/NES/SNES/GB/GBA/PCE)."},
    {"standalone:gecko", "github_release", "gecko", "zentaris-engines/gecko", R"(gecko-linux-x86_64\.zip$)",
     "Native GameCube/Wii Cranelift + Metal companion."},
    {"standalone:starpsx", "github_release", "StarPSX", "zentaris-engines/starpsx", R"(linux-x86_64\.zip$)",
     "Native PlayStation 1 companion."},
    {"standalone:5thplanet", "source_build", "5thplanet", "zentaris-engines/5thPlanet", "",
     "Native Sega Saturn companion (MIT)."},
    {"standalone:dust", "github_release", "Dust", "kelpsyberry/dust", R"(linux.*\.(zip|AppImage)$)",
     "Native Nintendo DS Metal companion."},
    {"standalone:rpcs3", "github_release", "RPCS3", "RPCS3/rpcs3-binaries-linux", R"(linux64\.AppImage$)",
     "PlayStation 3 Cell BE / RSX native Apple Silicon engine (MoltenVK Metal)."},
    {"standalone:shadps4", "github_release", "shadPS4", "shadps4-emu/shadPS4", R"(linux.*\.zip$)",
     "PlayStation 4 Orbis OS engine with Metal/Vulkan backend."},
    {"standalone:rps5e", "github_release", "AnyPS5", "zentaris-engines/AnyPS5-ARM", R"(AnyPS5-Linux\.zip$)",
     "PlayStation 5 macOS ARM64 translator (AnyPS5-ARM · alternatives installed: KytyPS5, Metaspero · "
     "Linux and Windows builds are published separately by the AnyPS5 project)."},
    {"standalone:vita3k", "github_release", "Vita3K", "Vita3K/Vita3K", R"(x86_64\.AppImage$)",
     "PlayStation Vita ARM / MoltenVK native macOS engine (.vpk & unpacked apps)."},
    {"standalone:cemu", "github_release", "Cemu", "cemu-project/Cemu", R"(x86_64\.AppImage$)",
     "Nintendo Wii U native macOS engine (.wua, .wux, .wud, code/*.rpx)."},
    {"standalone:switch-core", "forgejo_release", "Ryujinx", "", R"(linux_x64\.tar\.gz$)",
     "Nintendo Switch ARM64 Hypervisor native macOS engine (.nsp, .xci, .nro)."},
    {"standalone:xemu", "github_release", "xemu", "xemu-project/xemu", R"(x86_64\.AppImage$)",
     "Original Microsoft Xbox universal macOS engine (.xiso, .iso, .xbe)."},
    {"standalone:xenia-canary", "github_release", "XeniOS", "zentaris-engines/XeniOS",
     R"(linux.*\.(tar\.gz|zip|AppImage)$)", "Microsoft Xbox 360 native macOS Metal engine (.iso, .xex, GOD/STFS)."},
    {"standalone:ares", "github_release", "ares", "ares-emulator/ares", R"(x86_64\.AppImage$)",
     "High-accuracy multi-system companion (N64, SNES, Saturn, PS1, Mega CD)."},
}};

}  // namespace

// The whole id is compared, prefix included: "standalone:cemu" finds its row, while "cemu" runs
// through the table and gives nothing.
std::optional<StandaloneDownload> standalone_download(std::string_view core_id) {
    for (const auto& engine : kEngines) {
        if (engine.id != core_id) continue;
        // The table is constant, so the row is copied before its notes change. The copy holds only
        // string views; the other five fields still point at the table's literals.
        StandaloneDownload worded = engine;
        // The wording is applied here, on each lookup, and the table keeps the original text.
        // `notes` is a view and owns nothing, so the text it is given has to outlive the returned
        // row.
        worded.notes = tolvane::text::platformWordingOfFixedText(engine.notes);
        return worded;
    }
    return std::nullopt;
}

}  // namespace zentaris::downloads
