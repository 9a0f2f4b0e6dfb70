#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/kit/SteamShortcutSync.h"
#include "core/steam/ShortcutsVdf.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::kit {
namespace {

namespace fs = std::filesystem;
using steam::ShortcutVdfMap;
using tolvane::testing::readFile;

std::optional<ShortcutVdfMap> parse(const std::string& bytes) {
    return steam::parseShortcutsVdf({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

void putFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A folder in memory when the machine has one: the sweep below makes some 400,000 syncs, each of which flushes
// its files to the disk.
class MemoryFolder {
public:
    MemoryFolder() {
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tolvane-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
        path_ = pattern;
    }
    ~MemoryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct SweepCounts {
    int synced = 0;
    int refused = 0;
    std::string failure;  // the first fault found, empty when none
};

// Syncs every single-byte change of `original` at the positions `first`, `first + step`, ... into a bottle of its
// own below `root`; stops at the first fault.
SweepCounts sweep(const std::string& original, std::size_t first, std::size_t step, const fs::path& root) {
    const fs::path driveC = root / "bottle/drive_c";
    const fs::path steamRoot = driveC / "Program Files (x86)/Steam";
    const fs::path config = steamRoot / "userdata/12345678/config";
    fs::create_directories(config);
    const fs::path shortcuts = config / "shortcuts.vdf";
    const fs::path backup = config / "shortcuts.vdf.tolvane-bak";
    importer::ImportedGame game;
    game.title = "Road Racer";
    game.kind = importer::ImportedGameKind::windowsGame;
    game.sourceExtension = "exe";
    game.targetPath = (driveC / "Games/Racer/racer.exe").string();
    const tolvane::kit::LocalGameMetadata metadata;
    const SteamInBottle steam{steamRoot, driveC, [] { return false; }};
    const std::string lastGoodBackup = "the last good backup";

    SweepCounts counts;
    const auto fault = [&](std::size_t at, int value, const std::string& what) {
        counts.failure = "byte " + std::to_string(at) + " set to " + std::to_string(value) + ": " + what;
    };
    for (std::size_t at = first; at < original.size(); at += step) {
        for (int value = 0; value < 256; ++value) {
            if (static_cast<unsigned char>(original[at]) == value) continue;
            std::string damaged = original;
            damaged[at] = static_cast<char>(value);
            putFile(shortcuts, damaged);
            putFile(backup, lastGoodBackup);
            const SteamShortcutOutcome outcome = syncToSteam(game, metadata, steam);
            const auto damagedTree = parse(damaged);
            const steam::ShortcutVdfEntry* damagedList =
                damagedTree ? steam::findEntry(*damagedTree, "shortcuts") : nullptr;
            if (std::holds_alternative<SteamShortcutSynced>(outcome)) {
                ++counts.synced;
                if (!damagedTree) return fault(at, value, "synced from a file not understood whole"), counts;
                auto written = parse(readFile(shortcuts));
                steam::ShortcutVdfEntry* list = written ? steam::findEntry(*written, "shortcuts") : nullptr;
                if (list == nullptr || list->children.empty()) return fault(at, value, "no shortcuts written"), counts;
                const steam::ShortcutVdfEntry* name = steam::findEntry(list->children.back().children, "AppName");
                if (name == nullptr || name->text() != "Road Racer")
                    return fault(at, value, "ours is not last"), counts;
                list->children.pop_back();
                if (*written != *damagedTree) return fault(at, value, "a foreign shortcut changed or went"), counts;
                if (readFile(backup) != damaged) return fault(at, value, "the backup is not the file synced"), counts;
                continue;
            }
            ++counts.refused;
            const auto& refusal = std::get<SteamShortcutRefused>(outcome);
            if (refusal.reason != SteamShortcutRefusal::unreadableFile) return fault(at, value, "refused so"), counts;
            if (damagedList != nullptr && damagedList->isMap())
                return fault(at, value, "refused a file it read"), counts;
            if (readFile(shortcuts) != damaged) return fault(at, value, "the refused file changed"), counts;
            if (readFile(backup) != lastGoodBackup) return fault(at, value, "the backup changed"), counts;
            if (refusal.setAside.empty() || readFile(refusal.setAside) != damaged) {
                return fault(at, value, "no copy set aside"), counts;
            }
            fs::remove(refusal.setAside);
        }
    }
    return counts;
}

// Every single-byte change of a shortcuts file with five shortcuts of other programs, synced: each foreign
// shortcut is still there byte for byte, or the file is left as it was, a copy of it is set aside and the sync
// says the file could not be read. A damaged file that still read as a smaller tree was once rewritten with
// our shortcut alone and reported synced, and the next sync overwrote the backup with it.
TEST(SteamShortcutDamage, EverySingleByteChangeKeepsEachForeignShortcutOrTheWholeFile) {
    const std::string original =
        readFile(fs::path(TOLVANE_SOURCE_DIR) / "fuzz/corpus/steam_shortcuts_fuzz/five-shortcuts.vdf");
    const auto originalTree = parse(original);
    ASSERT_TRUE(originalTree);
    ASSERT_EQ(steam::findEntry(*originalTree, "shortcuts")->children.size(), 5u);

    // Each refused file is logged once; 400,000 of those lines would say nothing more.
    QLoggingCategory::setFilterRules(QStringLiteral("tolvane.store.files.warning=false"));
    MemoryFolder folder;
    constexpr std::size_t kThreads = 4;
    std::vector<SweepCounts> counts(kThreads);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < kThreads; ++i) {
            threads.emplace_back(
                [&, i] { counts[i] = sweep(original, i, kThreads, folder.path() / std::to_string(i)); });
        }
    }
    QLoggingCategory::setFilterRules(QString());
    int synced = 0;
    int refused = 0;
    for (const SweepCounts& each : counts) {
        EXPECT_EQ(each.failure, "");
        synced += each.synced;
        refused += each.refused;
    }
    EXPECT_EQ(synced + refused, static_cast<int>(original.size()) * 255);
    EXPECT_GT(synced, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace tolvane::app::kit
