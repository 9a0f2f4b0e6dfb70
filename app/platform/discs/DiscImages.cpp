/*
 * Makes the files of a disc image readable from a folder and takes that folder away again. A mount
 * request first looks for a place where the image is already available, then tries udisksctl, then
 * fuseiso, and last a read-only copy extracted with 7-Zip or bsdtar. No state is kept in memory
 * between calls: loop devices, the mount table, running fuseiso processes and the marker file in
 * each copy are read anew. Detaching uses the mount table and the marker to tell which kind of
 * folder it was given, and refuses one that fits none of them.
 */
#include "app/platform/discs/DiscImages.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <variant>

#include "app/paths/Paths.h"
#include "app/platform/discs/SystemMounts.h"
#include "app/platform/files/UnpackedTree.h"
#include "app/platform/process/BoundedProcess.h"
#include "core/files/WholeFile.h"
#include "core/json/JsonReader.h"
#include "core/json/JsonValue.h"
#include "core/patchers/FileSystem.h"
#include "core/patchers/VerifiedWrite.h"
#include "core/text/Utf8.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::app::platform::discs {

namespace fs = std::filesystem;

namespace {

// Limits in seconds for one tool run, not for a whole import. An image with two partitions may
// take one loop-setup and three mount runs, so 4 × 45 = 180 seconds before the release even
// starts.
constexpr double kAttachTimeout = 45.0;
constexpr double kReleaseTimeout = 8.0;
constexpr double kDetachTimeout = 12.0;
// Both folders lie in the support folder. Renaming one cuts off what earlier runs left there:
// copies would no longer be found or removable, and dead mounts no longer released.
constexpr const char* kVolumesFolder = "Volumes";
constexpr const char* kCopiesFolder = "DiscImages";

// Follows links and accepts an execute bit of owner, group or others, so true does not prove that
// this user may run the file. A missing file gives false.
bool isExecutable(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    constexpr fs::perms anyExecute = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return !error && fs::is_regular_file(status) && (status.permissions() & anyExecute) != fs::perms::none;
}

// Tool output is raw bytes, so it is made valid UTF-8 before the Unicode trimming looks at it.
std::string trimmed(const std::string& bytes) {
    return std::string(text::trimUnicodeWhiteSpace(text::toValidUtf8(bytes)));
}

// `capture` switches both output streams together. Callers that only look at the exit code, or
// ignore the result, pass false.
BoundedProcessResult runTool(const fs::path& tool, std::vector<std::string> arguments, double timeout, bool capture) {
    BoundedRun run;
    run.executable = tool.string();
    run.arguments = std::move(arguments);
    run.timeoutSeconds = timeout;
    run.captureStdout = capture;
    run.captureStderr = capture;
    return runBoundedProcess(run);
}

// The texts after "Mapped file X as " and "Mounted X at ", without the closing full stop.
std::optional<std::string> valueAfter(const std::string& output, std::string_view marker) {
    // Searches from the end because the image's own name comes before the marker and may contain
    // it: "Mapped file /iso/Such as this.iso as /dev/loop0." must give "/dev/loop0".
    const std::size_t at = output.rfind(marker);
    if (at == std::string::npos) return std::nullopt;
    std::string value = trimmed(output.substr(at + marker.size()));
    const std::size_t line = value.find('\n');
    if (line != std::string::npos) value.resize(line);
    // Done after the cut at the line end, since the full stop closes the line and not the whole
    // output: "/dev/loop0.\nmore" becomes "/dev/loop0." and then "/dev/loop0".
    if (value.ends_with('.')) value.pop_back();
    if (value.empty()) return std::nullopt;
    return value;
}

// The two forms an image is known by: as given, and with every link resolved.
struct ImageNames {
    std::string given;
    std::string resolved;

    explicit ImageNames(const fs::path& image) {
        // Normalised as text only, with links kept: "/iso/a/../b.iso" becomes "/iso/b.iso". This
        // is also the form stored in a copy's marker.
        given = fs::absolute(image).lexically_normal().string();
        std::error_code error;
        const fs::path canonical = fs::weakly_canonical(image, error);
        resolved = error ? given : canonical.string();
    }

    // Compares the text first and touches the disk only when that fails. Resolving `listed` too
    // lets two different links to one image match, although neither name equals the other.
    bool matches(const std::string& listed) const {
        if (listed == given || listed == resolved) return true;
        std::error_code error;
        const fs::path canonical = fs::weakly_canonical(listed, error);
        return !error && canonical.string() == resolved;
    }
};

bool isMounted(const std::vector<MountEntry>& table, const std::string& folder) {
    // Compares whole strings, so a trailing slash or an unresolved link in `folder` makes a
    // mounted folder look unmounted.
    return std::any_of(table.begin(), table.end(), [&](const MountEntry& e) { return e.mountPoint == folder; });
}

// A folder name that is free in `parent`: the name, then "name 1", "name 2", ...
fs::path freeFolder(const fs::path& parent, const std::string& name) {
    fs::path candidate = parent / name;
    std::error_code error;
    // Looks at the link itself, so a dangling link also counts as taken. Nothing is created here,
    // so the name is only free until someone else uses it.
    for (int n = 1; fs::exists(fs::symlink_status(candidate, error)); ++n) {
        candidate = parent / (name + " " + std::to_string(n));
    }
    return candidate;
}

// Gives a single path component. A missing or empty label falls back to the file name without
// extension, "A/B" becomes "A-B" so it cannot open a subfolder, and names that would mean the
// parent or the folder itself become "Disc".
std::string folderNameFor(const fs::path& image, const std::optional<std::string>& label) {
    std::string name = label && !label->empty() ? *label : image.stem().string();
    std::replace(name.begin(), name.end(), '/', '-');
    if (name.empty() || name == "." || name == "..") name = "Disc";
    return name;
}

// --- udisks ------------------------------------------------------------------------------------------------

struct AttemptFailure {
    std::string text;
    bool final = false;  // a time-out: the image is unreadable, no other way is tried
};

// Attaches the image to a loop device, then mounts the first volume on it that works. Both steps
// ask for read-only access and forbid prompts. A failure that is not final lets mountDiscImage go
// on to the other ways.
std::variant<DiscMount, AttemptFailure> attachWithUdisks(const fs::path& image, const DiscTools& tools) {
    const std::string name = image.filename().string();
    const std::string tool = tools.udisksctl.filename().string();
    const auto setup = runTool(tools.udisksctl, {"loop-setup", "--no-user-interaction", "-r", "-f", image.string()},
                               kAttachTimeout, true);
    if (setup.timedOut) {
        return AttemptFailure{
            "Timed out waiting for " + tool + " to mount " + name + " (encrypted or unreadable image).", true};
    }
    if (setup.exitCode != 0) {
        // The tool's own words are preferred. With nothing on stderr the text is built from its
        // name and code, such as "udisksctl exit 1".
        const std::string reason = trimmed(setup.stderrBytes);
        return AttemptFailure{reason.empty() ? tool + " exit " + std::to_string(setup.exitCode) : reason};
    }
    const std::optional<std::string> device = valueAfter(setup.stdoutBytes, " as ");
    if (!device) return AttemptFailure{"No mountable filesystem found inside " + name + "."};

    // The image's partitions in order (a hybrid disc lists its map first), else the whole device.
    std::vector<std::string> candidates;
    for (const LoopDevice& loop : readLoopDevices(tools.systemRoot)) {
        if (loop.device == *device) candidates = loop.partitions;
    }
    // The whole device comes last: loop0 with two partitions gives loop0p1, loop0p2, loop0. For an
    // image without partitions it is the only candidate.
    candidates.push_back(*device);
    for (const std::string& candidate : candidates) {
        const auto mounted = runTool(tools.udisksctl, {"mount", "--no-user-interaction", "-o", "ro", "-b", candidate},
                                     kAttachTimeout, true);
        // One unreadable partition does not end the attempt, and neither does a successful run
        // whose output names no folder.
        if (mounted.exitCode != 0) continue;
        if (const auto folder = valueAfter(mounted.stdoutBytes, " at ")) return DiscMount{*folder, true};
    }
    // Without this the loop device would stay attached to the image with nothing mounted from it.
    // Its result is ignored because the attempt has failed already.
    runTool(tools.udisksctl, {"loop-delete", "--no-user-interaction", "-b", *device}, kReleaseTimeout, false);
    // Final although nothing timed out: the daemon could attach the image, but none of its volumes
    // could be mounted.
    return AttemptFailure{"Image attached without a readable volume mount point.", true};
}

// --- fuseiso -----------------------------------------------------------------------------------------------

bool fuseAvailable(const DiscTools& tools) {
    std::error_code error;
    // fusermount is required before mounting because detachMountPoint needs it to release the
    // folder later.
    return isExecutable(tools.fuseiso) && isExecutable(tools.fusermount) &&
           fs::exists(tools.systemRoot / "dev/fuse", error);
}

std::optional<DiscMount> mountWithFuseIso(const fs::path& image, const std::string& label, const DiscTools& tools) {
    const fs::path volumes = tools.supportFolder / kVolumesFolder;
    std::error_code error;
    fs::create_directories(volumes, error);
    const fs::path folder = freeFolder(volumes, folderNameFor(image, label));
    // -p makes the folder and removes it again when the mount ends.
    const auto result = runTool(tools.fuseiso, {"-p", image.string(), folder.string()}, kAttachTimeout, true);
    // Exit code 0 alone is not enough; the folder must also appear in a mount table read after the
    // run. The match is by text, so the support folder has to be spelled as the mount table spells
    // it.
    if (result.exitCode != 0 || !isMounted(readMountTable(tools.systemRoot), folder.string())) {
        fs::remove(folder, error);  // only when empty: a folder someone made stays
        return std::nullopt;
    }
    return DiscMount{folder, true};
}

// --- read-only copies --------------------------------------------------------------------------------------

struct ImageStamp {
    // Size and time together stand in for comparing contents when a copy is matched to its image.
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // seconds since the epoch
};

std::optional<ImageStamp> stampOf(const fs::path& image) {
    std::error_code error;
    const auto size = fs::file_size(image, error);
    if (error) return std::nullopt;
    const auto time = fs::last_write_time(image, error);
    if (error) return std::nullopt;
    // The file clock's epoch is up to the library, so the time is converted to the system clock
    // before it is stored. Fractions of a second are dropped, both when the marker is written and
    // when it is compared.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(time).time_since_epoch());
    return ImageStamp{size, seconds.count()};
}

// What a copy's marker file records. It lets a later import reuse the copy, and it is a condition
// for deleting the folder on detach.
struct Marker {
    std::string image;
    ImageStamp stamp;
};

std::optional<Marker> readMarker(const fs::path& folder) {
    const auto text = files::readWholeFile(folder / kCopyMarkerName);
    if (!text) return std::nullopt;
    const auto document = json::try_parse_json(*text);
    if (!document) return std::nullopt;
    const json::JsonValue* image = document->get("image");
    const json::JsonValue* size = document->get("size");
    const json::JsonValue* modified = document->get("modified");
    // A missing field or one of the wrong type makes the whole marker invalid, and the folder then
    // counts as no copy of ours.
    if (!image || !size || !modified || !image->as_str() || !size->as_u64() || !modified->as_i64()) return std::nullopt;
    return Marker{std::string(*image->as_str()), {*size->as_u64(), *modified->as_i64()}};
}

void writeMarker(const fs::path& folder, const std::string& image, const ImageStamp& stamp) {
    json::JsonValue marker = json::JsonValue::object();
    marker.add("image", image);
    marker.add("size", stamp.size);
    marker.add("modified", stamp.modified);
    // A marker that cannot be written leaves the copy unrecognised, so the next import copies the image again.
    try {
        patchers::localFileSystem().writeAtomically(folder / kCopyMarkerName, marker.to_json_string(),
                                                    patchers::kDefaultMode);
    } catch (const fs::filesystem_error&) {}
}

void removeWritePermissions(const fs::path& folder) {
    constexpr fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::error_code error;
    // Begins with the top folder because the iterator yields only what lies below it.
    std::vector<fs::path> folders{folder};
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Changing permissions follows links, so without this skip a link in the copy could alter
        // a file outside it.
        if (it->is_symlink(error)) continue;
        if (it->is_directory(error)) {
            folders.push_back(it->path());
        } else {
            fs::permissions(it->path(), write, fs::perm_options::remove, error);
        }
        // The loop stops on a set error, so a failure on one entry is cleared here to let the walk
        // reach the rest.
        error.clear();
    }
    // Folders last, deepest first, so the walk above could still enter them.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        fs::permissions(*it, write, fs::perm_options::remove, error);
    }
}

// Undoes removeWritePermissions far enough to delete: removing an entry needs write permission on
// its folder, not on the file, so only folders are changed.
void removeCopy(const fs::path& folder) {
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error)) {
            // Takes effect in time because the iterator yields a folder before it enters it. Links
            // to folders are left out, as their targets are not part of the copy.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        error.clear();
    }
    fs::remove_all(folder, error);
}

bool copyWith(const fs::path& tool, std::vector<std::string> arguments, const DiscTools& tools) {
    BoundedRun run;
    run.executable = tool.string();
    run.arguments = std::move(arguments);
    run.timeoutSeconds = tools.copyIdleTimeoutSeconds;
    // Shared so that copies of the callback keep using one sampler.
    auto activity = std::make_shared<GroupActivity>();
    // Reports the bytes the process group has read and written, a figure that rises while a large
    // image is being extracted. It belongs with the idle limit set above, which is not meant as a
    // limit on the total time.
    run.progress = [activity](std::int32_t group) {
        const GroupIo io = activity->sample(group);
        return io.bytesRead + io.bytesWritten;
    };
    return runBoundedProcess(run).exitCode == 0;
}

// Must name the same tools as copyImage, since mountDiscImage uses it to tell whether a copy was
// attempted when it words the failure.
bool canCopy(const DiscTools& tools) {
    return isExecutable(tools.bsdtar) || std::any_of(tools.sevenZip.begin(), tools.sevenZip.end(),
                                                     [](const fs::path& tool) { return isExecutable(tool); });
}

std::optional<DiscMount> copyImage(const fs::path& image, const std::optional<std::string>& label,
                                   const DiscTools& tools) {
    // Taken before extraction. If the image changes while it is being read, the marker holds the
    // old stamp and the copy is not reused later.
    const auto stamp = stampOf(image);
    if (!stamp) return std::nullopt;
    const fs::path copies = tools.supportFolder / kCopiesFolder;
    std::error_code error;
    fs::create_directories(copies, error);
    const std::string name = folderNameFor(image, label);
    // `arguments` is a function because the target folder is only chosen inside, once for each
    // tool tried.
    const auto attempt = [&](const fs::path& tool, auto arguments) -> std::optional<DiscMount> {
        const fs::path folder = freeFolder(copies, name);
        // False also when the folder already exists, so an attempt never extracts into, or later
        // removes, a folder it did not create.
        if (!fs::create_directory(folder, error)) return std::nullopt;
        // A tool that reports success but leaves the folder empty counts as failed.
        if (copyWith(tool, arguments(folder), tools) && !fs::is_empty(folder, error)) {
            makeExtractedTreeSafe(folder);
            // The marker comes only after a complete extraction, so an interrupted one is not
            // taken for a finished copy. It must precede the next line, because a folder without
            // write permission accepts no new file.
            writeMarker(folder, ImageNames(image).given, *stamp);
            removeWritePermissions(folder);
            return DiscMount{folder, true};
        }
        // Clears the partial extraction, which also frees the name for the next tool.
        removeCopy(folder);
        return std::nullopt;
    };
    for (const fs::path& sevenZip : tools.sevenZip) {
        if (!isExecutable(sevenZip)) continue;
        if (auto copied = attempt(sevenZip, [&](const fs::path& folder) {
                // Nobody can answer a prompt here, hence -y. 7-Zip expects the folder directly
                // after -o, without a space.
                return std::vector<std::string>{"x", "-y", "-o" + folder.string(), image.string()};
            })) {
            return copied;
        }
        // Only the first executable entry is tried. When it fails, bsdtar is next and not another
        // 7-Zip.
        break;
    }
    if (isExecutable(tools.bsdtar)) {
        return attempt(tools.bsdtar, [&](const fs::path& folder) {
            return std::vector<std::string>{"--no-same-owner", "--no-same-permissions", "-xf", image.string(), "-C",
                                            folder.string()};
        });
    }
    return std::nullopt;
}

// Finds a copy made from this image in its present state. If the image was replaced under the same
// name, its size or time differs and the old copy is passed over but left in place. An unreadable
// image or a missing copies folder gives no result.
std::optional<fs::path> markedCopyOf(const ImageNames& names, const fs::path& image, const DiscTools& tools) {
    const auto stamp = stampOf(image);
    std::error_code error;
    for (fs::directory_iterator it(tools.supportFolder / kCopiesFolder, error), end; !error && it != end;
         it.increment(error)) {
        const auto marker = readMarker(it->path());
        if (marker && names.matches(marker->image) && stamp && marker->stamp.size == stamp->size &&
            marker->stamp.modified == stamp->modified) {
            return it->path();
        }
    }
    return std::nullopt;
}

// Guards the recursive delete in detachMountPoint. The folder must lie directly in the copies
// folder, so "DiscImages/Game" passes and "DiscImages/Game/data" does not, and neither it nor its
// marker may be a link. Both paths are resolved first, as the support folder may itself be reached
// through a link.
bool isMarkedCopy(const fs::path& folder, const DiscTools& tools) {
    std::error_code error;
    const fs::path copies = fs::weakly_canonical(tools.supportFolder / kCopiesFolder, error);
    if (error) return false;
    const fs::path resolved = fs::weakly_canonical(folder, error);
    return !error && resolved.parent_path() == copies && !fs::is_symlink(folder, error) &&
           fs::is_regular_file(fs::symlink_status(folder / kCopyMarkerName, error)) && readMarker(folder).has_value();
}

// FUSE mounts in our Volumes whose fuseiso process is gone answer every access with an error: release them.
void releaseDeadFuseMounts(const std::vector<MountEntry>& table, const std::vector<FuseIsoProcess>& live,
                           const DiscTools& tools) {
    if (!isExecutable(tools.fusermount)) return;
    // The closing slash keeps a sibling such as "VolumesOld" from matching the prefix.
    const std::string volumes = (tools.supportFolder / kVolumesFolder).string() + "/";
    for (const MountEntry& entry : table) {
        if (entry.fileSystemType != "fuse.fuseiso" || !entry.mountPoint.starts_with(volumes)) continue;
        const bool alive = std::any_of(live.begin(), live.end(),
                                       [&](const FuseIsoProcess& p) { return p.mountPoint == entry.mountPoint; });
        if (alive) continue;
        // -z detaches the mount even while something still uses it, where a plain unmount would be
        // refused as busy.
        runTool(tools.fusermount, {"-u", "-z", entry.mountPoint}, kDetachTimeout, false);
        std::error_code error;
        fs::remove(entry.mountPoint, error);  // the folder fuseiso made, when it is empty now
    }
}

// After an unmount the fuseiso process serving `folder` still runs a moment. Until it has gone it still names
// the folder, and a disc mounted there next would be taken for its image: wait for it, within `limit`.
bool awaitFuseIsoEnd(const std::string& folder, const DiscTools& tools, std::chrono::duration<double> limit) {
    // A steady clock keeps the limit right when the system time is changed. The processes are read
    // before the deadline is checked, so even a limit of zero gets one look.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto serves = [&](const FuseIsoProcess& p) { return p.mountPoint == folder; };
    for (;;) {
        const std::vector<FuseIsoProcess> live = readFuseIsoProcesses(tools.systemRoot);
        if (std::none_of(live.begin(), live.end(), serves)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

DiscTools DiscTools::system() {
    // Only the support folder is set here; the other members keep their defaults.
    DiscTools tools;
    tools.supportFolder = Paths::support();
    return tools;
}

// Reads the volume label from the primary descriptor in sector 16. An empty result differs from
// none: the image is ISO 9660 but unnamed, so fuseiso is still tried and the folder is named after
// the file.
std::optional<std::string> iso9660Label(const fs::path& image) {
    std::ifstream in(image, std::ios::binary);
    if (!in) return std::nullopt;
    // Cooked 2048-byte sectors, then raw 2352-byte ones in mode 1 (16-byte header) and mode 2 (24 bytes).
    for (const std::uint64_t offset : {16ULL * 2048, 16ULL * 2352 + 16, 16ULL * 2352 + 24}) {
        // 72 bytes reach exactly to the end of the label, which starts at byte 40 and is 32 long.
        // The offsets tried are 32768, 37648 and 37656.
        std::array<char, 72> descriptor{};
        // A short read at the previous offset leaves the stream failed, and seeking would then do
        // nothing.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(descriptor.data(), descriptor.size());
        if (in.gcount() != static_cast<std::streamsize>(descriptor.size())) continue;
        if (descriptor[0] != 1 || std::string_view(descriptor.data() + 1, 5) != "CD001") continue;
        std::string label(descriptor.data() + 40, 32);
        while (!label.empty() && (label.back() == ' ' || label.back() == '\0')) label.pop_back();
        return text::toValidUtf8(label);
    }
    return std::nullopt;
}

// Looks through loop devices, fuseiso mounts and marked copies in that order. It is not a pure
// query: it also releases dead fuseiso mounts on the way.
std::optional<fs::path> existingMountPoint(const fs::path& image, const DiscTools& tools) {
    const ImageNames names(image);
    const std::vector<MountEntry> table = readMountTable(tools.systemRoot);
    for (const LoopDevice& loop : readLoopDevices(tools.systemRoot)) {
        if (!names.matches(loop.backingFile)) continue;
        for (const MountEntry& entry : table) {
            const bool ours = entry.source == loop.device || std::find(loop.partitions.begin(), loop.partitions.end(),
                                                                       entry.source) != loop.partitions.end();
            if (ours) return fs::path(entry.mountPoint);
        }
    }
    // Read after the mount table on purpose. In the other order, a mount started between the two
    // reads would appear without its process and be released as dead.
    const std::vector<FuseIsoProcess> fuse = readFuseIsoProcesses(tools.systemRoot);
    releaseDeadFuseMounts(table, fuse, tools);
    for (const FuseIsoProcess& process : fuse) {
        // The process alone proves nothing, since it outlives its unmount for a moment; the folder
        // must be in the mount table as well.
        if (names.matches(process.image) && isMounted(table, process.mountPoint)) return fs::path(process.mountPoint);
    }
    return markedCopyOf(names, image, tools);
}

MountOutcome mountDiscImage(const fs::path& image, const DiscTools& tools) {
    const std::string name = image.filename().string();
    // The false tells the caller that the mount was there before this call; new mounts and copies
    // carry true.
    if (const auto existing = existingMountPoint(image, tools)) return {DiscMount{*existing, false}, {}};
    const std::string extension = image.extension().string();
    if (extension == ".sparsebundle" || extension == ".sparseimage") {
        return {std::nullopt, "this image format is not available on Linux"};
    }

    std::string firstFailure;
    if (isExecutable(tools.udisksctl)) {
        auto attached = attachWithUdisks(image, tools);
        if (auto* mount = std::get_if<DiscMount>(&attached)) return {*mount, {}};
        const AttemptFailure& failure = std::get<AttemptFailure>(attached);
        if (failure.final) return {std::nullopt, failure.text};
        firstFailure = failure.text;
    }
    const std::optional<std::string> label = iso9660Label(image);
    // Without an ISO 9660 label fuseiso is skipped and the image goes straight to copying.
    const bool fuseTried = label && fuseAvailable(tools);
    if (fuseTried) {
        if (auto mounted = mountWithFuseIso(image, *label, tools)) return {*mounted, {}};
    }
    if (auto copied = copyImage(image, label, tools)) return {*copied, {}};
    // The disk daemon's own words say most when it was the only way tried; after the other ways failed too, the
    // image holds nothing any of them could read.
    const bool othersTried = fuseTried || canCopy(tools);
    // `firstFailure` is empty when udisksctl is not installed, which also leads to the general
    // text.
    return {std::nullopt,
            firstFailure.empty() || othersTried ? "No mountable filesystem found inside " + name + "." : firstFailure};
}

bool detachMountPoint(const fs::path& mountPoint, const DiscTools& tools) {
    std::error_code error;
    // A path where nothing exists counts as detached, so repeating a successful call succeeds
    // again.
    if (!fs::exists(fs::symlink_status(mountPoint, error))) return true;
    const std::string folder = fs::absolute(mountPoint).lexically_normal().string();
    for (const MountEntry& entry : readMountTable(tools.systemRoot)) {
        if (entry.mountPoint != folder) continue;
        if (entry.fileSystemType.starts_with("fuse")) {
            const auto result = runTool(tools.fusermount, {"-u", folder}, kDetachTimeout, false);
            if (result.timedOut || result.exitCode != 0) return false;
            // The unmount is done by now, but the result is false if the process has not ended
            // within the 12 seconds.
            const bool ended = awaitFuseIsoEnd(folder, tools, std::chrono::duration<double>(kDetachTimeout));
            // fuseiso removes the folder it made once its process ends; an empty folder goes now either way.
            fs::remove(folder, error);
            return ended;
        }
        if (entry.source.starts_with("/dev/loop")) {
            const auto unmounted = runTool(tools.udisksctl, {"unmount", "--no-user-interaction", "-b", entry.source},
                                           kDetachTimeout, false);
            if (unmounted.timedOut || unmounted.exitCode != 0) return false;
            std::string device = entry.source;
            // The search starts behind "/dev/loop" because that prefix ends in a 'p' itself. For
            // "/dev/loop12p1" it finds index 11 and leaves "/dev/loop12"; a whole device has no
            // further 'p' and stays as it is.
            const std::size_t partition = device.find('p', std::string("/dev/loop").size());
            if (partition != std::string::npos) device.resize(partition);
            // Frees the image file. The folder is already unmounted, so a failure here does not
            // change the result.
            runTool(tools.udisksctl, {"loop-delete", "--no-user-interaction", "-b", device}, kDetachTimeout, false);
            return true;
        }
        // Mounted from some other source, so it is left alone.
        return false;
    }
    // Reached only when nothing is mounted at the folder. An ordinary folder without a valid
    // marker is refused, not deleted.
    if (isMarkedCopy(mountPoint, tools)) {
        removeCopy(mountPoint);
        return !fs::exists(fs::symlink_status(mountPoint, error));
    }
    return false;
}

}  // namespace tolvane::app::platform::discs
