/*
 * Collects facts about the machine into one snapshot and answers separate questions about
 * processor lists and free disk space. The snapshot and core count read files below a given root,
 * and kernel, memory and renderer facts come through the functions in the sources, so both can be
 * replaced. The parsers for versions and CPU lists work on plain text and touch no system state.
 * freeGB stands apart: it asks the real home folder and volume, whatever the sources say.
 */
#include "core/host/HostProbe.h"

#include <charconv>
#include <system_error>

#include "core/benchmark/EglCompute.h"
#include "core/files/WholeFile.h"
#include "core/host/SystemFacts.h"
#include "core/text/Utf8.h"

namespace tolvane::host {

namespace fs = std::filesystem;
using model::CPUArchitecture;

namespace {

std::optional<std::string> readFile(const fs::path& path) { return files::readWholeFile(path); }

// A firmware text: up to the first NUL or line end, decoded with invalid sequences replaced.
std::string firmwareText(std::string_view raw) {
    // Device-tree strings end in a NUL and sysfs texts in a newline. When neither is found, find
    // gives npos and substr keeps the whole text.
    raw = raw.substr(0, raw.find('\0'));
    raw = raw.substr(0, raw.find('\n'));
    return text::toValidUtf8(raw);
}

bool pathExists(const fs::path& path) {
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace

HostProbeSources HostProbeSources::system() {
    return HostProbeSources{"/", host::kernelMachine, host::kernelRelease, host::physicalMemoryBytes, [] {
                                // The renderer does not change while the process runs, and each look opens an
                                // OpenGL context of its own: the first answer serves every later snapshot.
                                static const std::optional<std::string> renderer = benchmark::hardwareRendererName();
                                return renderer;
                            }};
}

CPUArchitecture architectureOfMachine(std::string_view machine) {
    if (machine.starts_with("arm64") || machine == "aarch64") return CPUArchitecture::arm64;
    return CPUArchitecture::x86_64;
}

std::string threePartVersion(std::string_view release) {
    std::string version;
    const char* cursor = release.data();
    const char* end = release.data() + release.size();
    for (int part = 0; part < 3; ++part) {
        unsigned long number = 0;
        // Once the text is used up, the remaining rounds add 0: "6.18" reaches its end in the
        // second round, so the third yields the last part of "6.18.0".
        if (cursor < end) {
            const auto result = std::from_chars(cursor, end, number);
            cursor = result.ptr;
            if (result.ec == std::errc() && cursor < end && *cursor == '.') {
                ++cursor;
            } else {
                // Anything but a dot after a number ends the reading, as does a number too large
                // for the type. "6.18-rc1.5" therefore gives "6.18.0", not a part taken from the
                // suffix.
                cursor = end;
            }
        }
        if (part > 0) version.push_back('.');
        version += std::to_string(number);
    }
    return version;
}

std::optional<int> countCpuList(std::string_view list) {
    while (!list.empty() && (list.back() == '\n' || list.back() == ' ')) list.remove_suffix(1);
    if (list.empty()) return std::nullopt;
    int count = 0;
    // Each round cuts one range off the front. "0-7,16-23" adds 8 for the first range and 8 for
    // the second, giving 16.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view range = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        unsigned first = 0;
        unsigned last = 0;
        const char* end = range.data() + range.size();
        auto parsed = std::from_chars(range.data(), end, first);
        if (parsed.ec != std::errc()) return std::nullopt;
        // A lone number is a range of one processor: "5" adds 1.
        last = first;
        if (parsed.ptr != end) {
            if (*parsed.ptr != '-') return std::nullopt;
            parsed = std::from_chars(parsed.ptr + 1, end, last);
            // Refuses a missing end ("3-"), trailing characters ("3-5x") and a reversed range
            // ("7-3"), which would wrap around in the unsigned subtraction below.
            if (parsed.ec != std::errc() || parsed.ptr != end || last < first) return std::nullopt;
        }
        count += static_cast<int>(last - first + 1);
    }
    return count;
}

std::optional<int> performanceCoreCount(const fs::path& root) {
    for (const char* list : {"sys/devices/cpu_core/cpus", "sys/devices/system/cpu/online"}) {
        if (const auto text = readFile(root / list)) {
            // A list that is readable but does not parse, such as an empty one, also passes on to
            // the next source.
            if (const auto count = countCpuList(*text)) return count;
        }
    }
    return std::nullopt;
}

std::string machineModel(const HostProbeSources& sources) {
    if (const auto product = readFile(sources.root / "sys/class/dmi/id/product_name")) return firmwareText(*product);
    if (const auto model = readFile(sources.root / "proc/device-tree/model")) return firmwareText(*model);
    const std::string machine = text::toValidUtf8(sources.kernelMachine());
    return machine.empty() ? "unknown" : machine;
}

model::HostSnapshot takeSnapshot(const HostProbeSources& sources) {
    model::HostSnapshot snapshot;
    snapshot.architecture = architectureOfMachine(sources.kernelMachine());
    snapshot.model = machineModel(sources);
    snapshot.macOSVersion = threePartVersion(sources.kernelRelease());
    // Shifting by 30 divides by 2^30 and rounds down: 16,500,000,000 bytes become 15.
    snapshot.memoryGB = static_cast<std::int64_t>(sources.physicalMemoryBytes() >> 30);
    // The x86 translator exists only on Apple silicon Macs; these paths are its installed files there.
    snapshot.rosettaInstalled = pathExists(sources.root / "Library/Apple/usr/libexec/oah") ||
                                pathExists(sources.root / "Library/Apple/usr/libexec/oah/oahd");
    // Tells only that the device node exists, not that this process may open it.
    snapshot.hypervisorAvailable = pathExists(sources.root / "dev/kvm");
    snapshot.gpuName = sources.hardwareGpuName();
    // The renderer does not say whether it shares memory with the processor; the architecture's rule for a
    // machine without a known device applies.
    snapshot.gpuHasUnifiedMemory = snapshot.isAppleSilicon();
    return snapshot;
}

std::optional<double> freeGB(std::string_view path) {
    fs::path location;
    if (path == "~" || path.starts_with("~/")) {
        // Skips the "~/" so that the rest stays relative: "~/Games" leaves "Games". With its slash
        // kept it would be an absolute path, and joining would discard the home folder.
        location = homeFolder() / fs::path(path.substr(path.size() > 1 ? 2 : 1));
    } else {
        location = fs::path(path);
    }
    if (!pathExists(location)) location = location.parent_path();
    // The parent of a bare relative name is an empty path, which stands for the current folder
    // here.
    const auto bytes = availableBytesOnVolume(location.empty() ? fs::path(".") : location);
    if (!bytes) return std::nullopt;
    // Decimal gigabytes, unlike memoryGB above: 250,000,000,000 bytes give 250.0.
    return static_cast<double>(*bytes) / 1e9;
}

}  // namespace tolvane::host
