/*
 * Opens game files through the host's file-level entry points and checks what the fixture core was
 * given. Opening by path yields a pair, the identified game and the running core, and the file's
 * size decides whether the core gets the bytes or just the path. Failures come back as text, from
 * reading the file or from the core's refusal.
 */
#include "emu/libretro/LibretroGameOpening.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/emu/libretro/LibretroTestSupport.h"
#include "tests/emu/libretro/TestRoms.h"

namespace zentaris::libretro {
namespace {

using testing::SoftwareFixture;

class LibretroGameOpening : public testing::LibretroHostTest {
protected:
    SoftwareFixture fixture_;
};

TEST_F(LibretroGameOpening, SmallGameIsIdentifiedAndHandedOverAsBytes) {
    const auto rom = testing::nes_test_rom();
    const auto path =
        data_.write("Test Program.nes", std::string_view(reinterpret_cast<const char*>(rom.data()), rom.size()));
    auto opened = open_game_on_libretro_core(fixture_.path(), path);
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(opened.value().first.system, formats::ConsoleSystem::Nes);
    EXPECT_EQ(opened.value().second->system(), formats::ConsoleSystem::Nes);
    EXPECT_EQ(opened.value().second->title(), opened.value().first.title);
    // The core gets the real path along with the bytes, so it can still use the file name.
    EXPECT_EQ(std::string(fixture_.observed().game_path), path.string());
    EXPECT_TRUE(fixture_.observed().game_had_data);
    EXPECT_EQ(fixture_.observed().game_size, rom.size());
}

TEST_F(LibretroGameOpening, LargeGameReachesTheCoreByPathOnly) {
    const auto path = data_.path() / "huge.bin";
    { std::ofstream create(path); }
    // Resizing sets the length without writing content, one byte past the limit, so the in-memory
    // route is ruled out by the smallest margin.
    std::filesystem::resize_file(path, kLargestGameInMemory + 1);
    auto opened = open_game_on_libretro_core(fixture_.path(), path);
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_FALSE(fixture_.observed().game_had_data);
    EXPECT_EQ(fixture_.observed().game_size, 0u);
}

TEST_F(LibretroGameOpening, FailuresAreReportedUnchanged) {
    auto unreadable = open_game_on_libretro_core(fixture_.path(), data_.path() / "missing.nes");
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.error(), "Failed reading ROM: No such file or directory");
    std::filesystem::create_directory(data_.path() / "folder.nes");
    auto folder = open_game_on_libretro_core(fixture_.path(), data_.path() / "folder.nes");
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error(), "Failed reading ROM: Is a directory");

    fixture_.settings().reject_game = true;
    // No path is given here, so the name inside the message is left open and the check covers its
    // beginning: rfind with position 0 can match only at the start.
    auto rejected = open_with_libretro_dylib(fixture_.path(), std::nullopt, {1, 2, 3});
    ASSERT_FALSE(rejected.ok());
    EXPECT_EQ(rejected.error().rfind("Libretro core `Fixture Soft` rejected ROM `", 0), 0u) << rejected.error();
}

}  // namespace
}  // namespace zentaris::libretro
