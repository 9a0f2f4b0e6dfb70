#pragma once

#include <string_view>

namespace zentaris::downloads {

// The servers the catalogue points at. Every address is https: the host fetches nothing over plain http.
struct DownloadSources {
    // The libretro nightly build server and the folder of its latest cores for this platform (Linux x86-64).
    std::string_view libretro_build_server;
    std::string_view libretro_platform_folder;
    // The code-hosting site of the engines' repositories and release listings.
    std::string_view code_host;
    // The Forgejo server where the Switch engine publishes its releases.
    std::string_view switch_engine_server;
    // The makers' own organisation page, the home of the built-in cores.
    std::string_view maker_page;
};

inline constexpr DownloadSources kDownloadSources{
    "https://buildbot.libretro.com", "/nightly/linux/x86_64/latest/",       "https://github.com",
    "https://git.ryujinx.app",       "https://github.com/zentaris-engines",
};

}  // namespace zentaris::downloads
