/*
 * Loads a core library, resolves its two identity functions and copies their answers into a plain
 * record. The first failing step ends the probe with an error text, and the library handle closes
 * the library on every return path.
 */
#include "emu/libretro/CoreProbe.h"

#include "core/text/Utf8.h"
#include "emu/libretro/LibretroAbi.h"
#include "emu/libretro/SymbolLookup.h"

namespace zentaris::libretro {
namespace {

// Splits at bars and skips empty pieces: "bin||cue" gives "bin" and "cue", while null or empty
// text gives no entries.
std::vector<std::string> split_extensions(const char* list) {
    std::vector<std::string> pieces;
    if (list == nullptr) return pieces;
    const std::string text = core_text(list, "");
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        if (bar > start) pieces.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return pieces;
}

}  // namespace

std::string core_text(const char* text, const char* fallback) {
    return text != nullptr ? tolvane::text::toValidUtf8(text) : std::string(fallback);
}

Outcome<LibretroProbeInfo> probe_libretro_core(const std::filesystem::path& core_path) {
    using Result = Outcome<LibretroProbeInfo>;
    // The loader gets the path's own bytes; the lossy text is only for messages.
    const std::string& native = core_path.native();
    // The loader reads a C string and would stop at the NUL, opening a different path from the one
    // given.
    if (native.find('\0') != std::string::npos) return Result::failure("Invalid core path");
    LibraryHandle library = open_library(native.c_str());
    if (!library) {
        return Result::failure("dlopen failed for " + tolvane::text::toValidUtf8(native) + ": " + last_dlerror());
    }
    auto api_version = load_sym<unsigned (*)()>(library.get(), "retro_api_version");
    if (!api_version.ok()) return Result::failure(api_version.error());
    auto system_info = load_sym<void (*)(retro_system_info*)>(library.get(), "retro_get_system_info");
    if (!system_info.ok()) return Result::failure(system_info.error());

    LibretroProbeInfo info;
    info.api_version = api_version.value()();
    retro_system_info reported{};
    system_info.value()(&reported);
    // The reported pointers belong to the library, so the texts are copied while it is still open.
    info.name = core_text(reported.library_name, "Unknown Core");
    info.version = core_text(reported.library_version, "0.0");
    info.need_fullpath = reported.need_fullpath;
    info.extensions = split_extensions(reported.valid_extensions);
    return Result::success(std::move(info));
}

}  // namespace zentaris::libretro
