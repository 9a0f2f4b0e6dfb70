#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the system says is mounted and attached, read from a root folder (the real "/" or a test tree).
namespace tolvane::app::platform::discs {

struct MountEntry {
    std::string mountPoint;
    std::string fileSystemType;  // "iso9660", "fuse.fuseiso", ...
    std::string source;          // "/dev/loop0p1", "fuseiso", ...
};

// The mount table of this process (/proc/self/mountinfo), its octal escapes decoded.
std::vector<MountEntry> readMountTable(const std::filesystem::path& root);

struct LoopDevice {
    std::string device;                   // "/dev/loop3"
    std::string backingFile;              // the image, as the kernel recorded it; empty while it is being set up
    std::vector<std::string> partitions;  // "/dev/loop3p1", ... in order
};

std::vector<LoopDevice> readLoopDevices(const std::filesystem::path& root);

struct FuseIsoProcess {
    int pid = 0;
    std::string image;       // absolute
    std::string mountPoint;  // absolute
};

// The fuseiso processes of this user, with the image and folder of their command lines.
std::vector<FuseIsoProcess> readFuseIsoProcesses(const std::filesystem::path& root);

}  // namespace tolvane::app::platform::discs
