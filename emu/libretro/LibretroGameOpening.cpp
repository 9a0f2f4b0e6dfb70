/*
 * Opens a game on a core file the caller has already chosen. open_game_on_libretro_core decides
 * from the game's size and the core's probe whether to read the game into memory, then hands the
 * bytes to open_with_libretro_dylib, which identifies the game, loads the core with the system and
 * title found, and returns the metadata beside the loaded core. An empty byte vector means that
 * the core gets the game by its path.
 */
#include "emu/libretro/LibretroGameOpening.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "core/text/Utf8.h"
#include "emu/formats/FileIdentification.h"
#include "emu/libretro/CoreProbe.h"
#include "emu/libretro/LibretroDynamicCore.h"

namespace zentaris::libretro {
namespace {

// The failure carries the system's own words for what went wrong ("No such file or directory").
Outcome<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path) {
    using Result = Outcome<std::vector<std::uint8_t>>;
    // errno is read when the lambda is called, and the text is built before the file is closed, so
    // fclose cannot change the reason.
    const auto failed = [] { return Result::failure("Failed reading ROM: " + std::generic_category().message(errno)); };
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"), &std::fclose);
    if (!file) return failed();
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    // fread gives 0 both at the end of the file and on an error; only the ferror test below tells
    // them apart.
    while (const std::size_t got = std::fread(block, 1, sizeof block, file.get())) {
        bytes.insert(bytes.end(), block, block + got);
    }
    if (std::ferror(file.get())) return failed();
    return Result::success(std::move(bytes));
}

}  // namespace

Outcome<OpenedGame> open_with_libretro_dylib(const std::filesystem::path& core_path,
                                             const std::optional<std::filesystem::path>& game_path,
                                             std::vector<std::uint8_t> bytes) {
    std::string name = "rom.bin";
    if (game_path) {
        // A path ending in a slash has an empty last part and keeps "rom.bin", as does a name that
        // is not valid UTF-8.
        const std::string last = game_path->filename().native();
        if (!last.empty() && tolvane::text::isValidUtf8(last)) name = last;
    }
    formats::RomMetadata metadata = formats::identify_bytes(name, bytes, bytes.size());
    // Identification has to come before this call, which moves the bytes away.
    auto loaded = LibretroDynamicCore::load(core_path, metadata.system, metadata.title, game_path, std::move(bytes));
    if (!loaded.ok()) return Outcome<OpenedGame>::failure(loaded.error());
    return Outcome<OpenedGame>::success(OpenedGame{std::move(metadata), std::move(loaded.value())});
}

Outcome<OpenedGame> open_game_on_libretro_core(const std::filesystem::path& core_path,
                                               const std::filesystem::path& game_path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(game_path, error);
    // Exactly 67108864 bytes still counts as small. When the size cannot be read the game is not
    // large either, so the read below reports the reason.
    const bool large = !error && size > kLargestGameInMemory;
    auto probed = probe_libretro_core(core_path);
    const bool needs_path = probed.ok() && probed.value().need_fullpath;

    std::vector<std::uint8_t> bytes;
    if (!large && !needs_path) {
        auto read = read_whole_file(game_path);
        if (!read.ok()) return Outcome<OpenedGame>::failure(read.error());
        bytes = std::move(read.value());
    }
    return open_with_libretro_dylib(core_path, game_path, std::move(bytes));
}

}  // namespace zentaris::libretro
