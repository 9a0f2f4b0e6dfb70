#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentaris::downloads {

// One core the user can obtain: where it comes from, what to fetch, where it goes and whether it is there
// already. The catalogue only describes; the application's emulation host does the fetching.
struct DownloadEntry {
    std::string id;
    std::string name;
    std::string family;
    std::vector<std::string> system_ids;
    std::vector<std::string> system_names;
    std::string tier;
    // "builtin", "libretro_zip", "github_release", "forgejo_release" or "source_build".
    std::string download_kind;
    bool installed = false;
    std::optional<std::string> installed_path;
    std::uint64_t installed_size_bytes = 0;
    // The folder the core belongs in; for built-in cores a note. Empty when no folder of this user can be
    // named (no home folder, or one whose name is not UTF-8 text): nothing should be installed then.
    std::string install_target_dir;
    std::string dest_filename;
    // Direct downloads for ARM64 and x86-64 hosts; absent where the source publishes none for this platform.
    std::optional<std::string> download_url_arm64;
    std::optional<std::string> download_url_x86_64;
    std::string release_page_url;
    std::optional<std::string> github_repo;
    // Picks this platform's asset among a release's assets.
    std::optional<std::string> asset_regex;
    std::string notes;
    // Where the source publishes the SHA-256 of what is downloaded, for the installer to check and record:
    // "release_asset_digest" (the release listing's digest of each asset); absent when the source publishes
    // none (the nightly build server, source-only projects, built-in cores).
    std::optional<std::string> sha256_source;

    // One JSON object on one line, members in the order of the fields.
    std::string to_json() const;
};

}  // namespace zentaris::downloads
