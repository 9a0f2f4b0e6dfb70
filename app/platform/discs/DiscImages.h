#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Disc images made available read-only as a folder, three ways: udisks attaches the image to a loop device
// and mounts its volume (when its daemon answers); an ISO-9660 image is mounted by fuseiso in the support
// folder's Volumes; any other image 7-Zip or bsdtar can read is copied, read-only, into DiscImages beside a
// marker naming the image. Every tool runs bounded, with an argument list.
namespace tolvane::app::platform::discs {

struct DiscTools {
    std::filesystem::path udisksctl = "/usr/bin/udisksctl";
    std::filesystem::path fuseiso = "/usr/bin/fuseiso";
    std::filesystem::path fusermount = "/usr/bin/fusermount3";
    std::vector<std::filesystem::path> sevenZip = {"/usr/bin/7zz", "/usr/bin/7z", "/usr/local/bin/7zz",
                                                   "/usr/local/bin/7z"};
    std::filesystem::path bsdtar = "/usr/bin/bsdtar";
    std::filesystem::path supportFolder;     // holds Volumes and DiscImages
    std::filesystem::path systemRoot = "/";  // where /sys and /proc are read
    double copyIdleTimeoutSeconds = 300.0;   // a copy is stopped after this long without progress

    // The system's tools and the application's support folder.
    static DiscTools system();
};

struct DiscMount {
    std::filesystem::path mountPoint;
    bool mountedByUs = false;  // false: the image was attached already and its folder is reused
};

struct MountOutcome {
    std::optional<DiscMount> mount;
    std::string failure;  // the reason shown after "Could not mount disc image: "
};

inline constexpr const char* kCopyMarkerName = ".tolvane-disc-copy";

// The image's folder: one already made for it, else a new attachment, mount or copy.
MountOutcome mountDiscImage(const std::filesystem::path& image, const DiscTools& tools);

// The folder where the image is available now, found through its loop device, its fuseiso process or its
// copy's marker; the image may be named through links. Releases FUSE mounts in Volumes whose process died.
std::optional<std::filesystem::path> existingMountPoint(const std::filesystem::path& image, const DiscTools& tools);

// True when nothing is mounted at the path any more: it does not exist, or its unmount (or the removal of a
// marked copy in DiscImages, and nothing else) succeeded.
bool detachMountPoint(const std::filesystem::path& mountPoint, const DiscTools& tools);

// The volume label of an ISO-9660 image (primary descriptor at sector 16, 2048- or 2352-byte sectors); absent
// for anything else.
std::optional<std::string> iso9660Label(const std::filesystem::path& image);

}  // namespace tolvane::app::platform::discs
