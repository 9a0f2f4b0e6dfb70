#pragma once

#include <optional>
#include <string_view>

namespace zentaris::downloads {

// How a fixed standalone engine is obtained on this platform.
struct StandaloneDownload {
    std::string_view id;
    // "github_release", "forgejo_release" or "source_build".
    std::string_view download_kind;
    // The program installed into the Engines folder: the name the registry looks for (an application name
    // without its ".app", under which an executable or AppImage is found).
    std::string_view dest_filename;
    // owner/repository on the code-hosting site; empty for the engine released on its own Forgejo server.
    std::string_view repository;
    // Picks the Linux x86-64 asset of a release; empty for a source-only project.
    std::string_view asset_regex;
    std::string_view notes;
};

// The row of a fixed standalone engine ("standalone:cemu"), matched exactly; absent for every other id, which
// gets no entry.
std::optional<StandaloneDownload> standalone_download(std::string_view core_id);

}  // namespace zentaris::downloads
