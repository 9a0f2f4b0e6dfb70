#include "emu/libretro/LibretroGameOpening.h"

#include <fstream>
#include <iterator>

#include "core/text/Utf8.h"
#include "emu/formats/FileIdentification.h"
#include "emu/libretro/CoreProbe.h"
#include "emu/libretro/LibretroDynamicCore.h"

namespace zentaris::libretro {
namespace {

Outcome<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path) {
    using Result = Outcome<std::vector<std::uint8_t>>;
    std::ifstream file(path, std::ios::binary);
    if (!file) return Result::failure("Failed reading ROM: cannot open " + tolvane::text::toValidUtf8(path.native()));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return Result::failure("Failed reading ROM: read error in " + tolvane::text::toValidUtf8(path.native()));
    return Result::success(std::move(bytes));
}

}  // namespace

Outcome<OpenedGame> open_with_libretro_dylib(const std::filesystem::path& core_path,
                                             const std::optional<std::filesystem::path>& game_path,
                                             std::vector<std::uint8_t> bytes) {
    std::string name = "rom.bin";
    if (game_path) {
        const std::string last = game_path->filename().native();
        if (!last.empty() && tolvane::text::isValidUtf8(last)) name = last;
    }
    formats::RomMetadata metadata = formats::identify_bytes(name, bytes, bytes.size());
    auto loaded = LibretroDynamicCore::load(core_path, metadata.system, metadata.title, game_path, std::move(bytes));
    if (!loaded.ok()) return Outcome<OpenedGame>::failure(loaded.error());
    return Outcome<OpenedGame>::success(OpenedGame{std::move(metadata), std::move(loaded.value())});
}

Outcome<OpenedGame> open_game_on_libretro_core(const std::filesystem::path& core_path,
                                               const std::filesystem::path& game_path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(game_path, error);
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
