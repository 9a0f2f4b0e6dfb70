/*
 * Turns the kernel's text under proc and sys into lists of mounts, loop devices and fuseiso
 * processes. The three readers share no state and may be called in any order; each takes a fresh
 * snapshot below the given root. Folders are listed with error codes, so one that is missing gives
 * an empty list instead of an exception. Small helpers read, split and decode the text, and each
 * reader drops the records that lack the fields it needs.
 */
#include "app/platform/discs/SystemMounts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "core/files/WholeFile.h"

namespace tolvane::app::platform::discs {

namespace fs = std::filesystem;

namespace {

// A failed read becomes an empty string, which the readers below take as no mounts, no backing
// file or no arguments.
std::string readWhole(const fs::path& file) { return files::readWholeFile(file).value_or(std::string()); }

// The kernel writes blanks, tabs, line breaks and backslashes in mount table fields as \ooo.
std::string unescapeOctal(std::string_view field) {
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Needs three octal digits after the backslash, else the backslash is kept as it stands.
        // For "\040" the sum is 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
            octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::string> splitBlanks(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; stream >> field;) fields.push_back(field);
    return fields;
}

bool isNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<MountEntry> readMountTable(const fs::path& root) {
    std::vector<MountEntry> entries;
    std::istringstream lines(readWhole(root / "proc/self/mountinfo"));
    for (std::string line; std::getline(lines, line);) {
        // Split before decoding: a mount point such as "/mnt/My\040Disc" would fall into two
        // fields if its blank were restored first.
        const std::vector<std::string> fields = splitBlanks(line);
        // The number of optional fields before the lone "-" varies from line to line, so type and
        // source are found from the separator, while the mount point has the fixed index 4. The
        // check below wants the separator plus two more fields, hence 3.
        const auto separator = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 5 || separator == fields.end() || fields.end() - separator < 3) continue;
        entries.push_back({unescapeOctal(fields[4]), unescapeOctal(*(separator + 1)), unescapeOctal(*(separator + 2))});
    }
    return entries;
}

std::vector<LoopDevice> readLoopDevices(const fs::path& root) {
    std::vector<LoopDevice> devices;
    std::error_code error;
    for (fs::directory_iterator it(root / "sys/block", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with("loop")) continue;
        // A loop device without a readable backing file is still listed, with an empty name.
        std::string backing = readWhole(it->path() / "loop/backing_file");
        while (!backing.empty() && (backing.back() == '\n' || backing.back() == ' ')) backing.pop_back();
        LoopDevice device{"/dev/" + name, backing, {}};
        // A separate error code, so that trouble listing one device's partitions does not end the
        // outer loop over devices.
        std::error_code inner;
        for (fs::directory_iterator part(it->path(), inner), partEnd; !inner && part != partEnd;
             part.increment(inner)) {
            const std::string partName = part->path().filename().string();
            // For "loop1" the entry "loop1p2" leaves "2" and is taken; other entries of the
            // folder, such as "loop", fail the prefix or the number test.
            if (partName.starts_with(name + "p") && isNumber(partName.substr(name.size() + 1))) {
                device.partitions.push_back("/dev/" + partName);
            }
        }
        // Directory order is arbitrary and text order would put p10 before p2, so the numbers are
        // compared. The last 'p' is sought because "loop" holds one too.
        std::sort(device.partitions.begin(), device.partitions.end(), [&](const std::string& a, const std::string& b) {
            return std::stoi(a.substr(a.rfind('p') + 1)) < std::stoi(b.substr(b.rfind('p') + 1));
        });
        devices.push_back(std::move(device));
    }
    return devices;
}

std::vector<FuseIsoProcess> readFuseIsoProcesses(const fs::path& root) {
    std::vector<FuseIsoProcess> found;
    const uid_t me = ::getuid();
    std::error_code error;
    for (fs::directory_iterator it(root / "proc", error), end; !error && it != end; it.increment(error)) {
        const std::string pid = it->path().filename().string();
        if (!isNumber(pid)) continue;
        struct stat facts {};
        // A process may end between the listing and this call; it is then skipped like one of
        // another user.
        if (::stat(it->path().c_str(), &facts) != 0 || facts.st_uid != me) continue;
        const std::string commandLine = readWhole(it->path() / "cmdline");
        std::vector<std::string> arguments;
        // Arguments are separated by NUL bytes. A closing NUL adds no empty argument, because the
        // loop stops once it stands at the end of the text.
        for (std::size_t at = 0; at < commandLine.size();) {
            const std::size_t end = commandLine.find('\0', at);
            arguments.push_back(commandLine.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        if (arguments.empty() || fs::path(arguments[0]).filename() != "fuseiso") continue;
        std::vector<std::string> operands;
        // Image and folder are the first two operands: in "fuseiso -o ro disc.iso /mnt/d" the "ro"
        // is passed over as the value of -o, which leaves "disc.iso" and "/mnt/d".
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            if (arguments[i] == "-c" || arguments[i] == "-o") {
                ++i;  // the option's value
            } else if (!arguments[i].starts_with("-")) {
                operands.push_back(arguments[i]);
            }
        }
        if (operands.size() < 2) continue;
        std::error_code cwdError;
        const fs::path cwd = fs::read_symlink(it->path() / "cwd", cwdError);
        // A relative path means something only in the process's own working folder: "disc.iso"
        // started from /home/u becomes /home/u/disc.iso. The normalising is lexical, so links in
        // the path stay unresolved.
        const auto absolute = [&](const std::string& path) {
            return fs::path(path).is_absolute() || cwdError ? fs::path(path).lexically_normal().string()
                                                            : (cwd / path).lexically_normal().string();
        };
        found.push_back({std::stoi(pid), absolute(operands[0]), absolute(operands[1])});
    }
    return found;
}

}  // namespace tolvane::app::platform::discs
