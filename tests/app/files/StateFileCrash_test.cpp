#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "app/files/StateFiles.h"
#include "app/import/ImportedGamesFile.h"
#include "app/launch/PlaytimeFile.h"
#include "app/launch/RunHistoryFile.h"
#include "app/library/GameOverridesFile.h"
#include "core/patchers/FileSystem.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::statefiles {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kFolderVariable = "TOLVANE_TEST_WRITER_FOLDER";

struct Records {
    GameOverrides overrides;
    std::vector<telemetry::RunSessionRecord> runs;
    std::vector<importer::ImportedGame> games;
    launch::PlaytimeRecords playtime;
};

// What the app's readers make of the folder, as at a start.
Records load(const fs::path& folder) {
    return {loadGameOverrides(folder / kGameOverridesFile), loadRunHistory(folder / kRunHistoryFile),
            loadImportedGames(folder / kImportedGamesFile), launch::loadPlaytime(folder / launch::kPlaytimeFile)};
}

// Not a test of its own: the writer that StateFileCrash starts and kills. It goes on from what the folder holds,
// as the app does after a restart, and writes each file whole after every new record, saying when it is done.
TEST(StateFileCrashWriter, WriterUntilKilled) {
    const char* folderText = std::getenv(kFolderVariable);
    if (folderText == nullptr) GTEST_SKIP() << "started by StateFileCrash only";
    const fs::path folder(folderText);
    Records records = load(folder);
    for (std::uint32_t next = static_cast<std::uint32_t>(records.overrides.size()) + 1;; ++next) {
        catalogue::PerGameOverride entry;
        entry.customLaunchArguments = "-windowed -id " + std::to_string(next);
        records.overrides.insert_or_assign(next, entry);
        if (writeFile(folder / kGameOverridesFile, encodeGameOverrides(records.overrides))) {
            std::cout << "wrote " << kGameOverridesFile << ' ' << records.overrides.size() << std::endl;
        }
        records.runs.push_back({model::Uuid::random(), next, "Game " + std::to_string(next), {}, {}, {}});
        if (writeFile(folder / kRunHistoryFile, encodeRunHistory(records.runs))) {
            std::cout << "wrote " << kRunHistoryFile << ' ' << records.runs.size() << std::endl;
        }
        importer::ImportedGame game;
        game.title = "Imported " + std::to_string(next);
        game.kind = importer::ImportedGameKind::windowsGame;
        game.sourceExtension = "exe";
        game.targetPath = "/games/" + std::to_string(next) + "/game.exe";
        records.games.push_back(game);
        if (writeFile(folder / kImportedGamesFile, encodeImportedGames(records.games))) {
            std::cout << "wrote " << kImportedGamesFile << ' ' << records.games.size() << std::endl;
        }
        records.playtime["steam:" + std::to_string(next)] = {60, std::chrono::system_clock::now()};
        if (writeFile(folder / launch::kPlaytimeFile, launch::encodePlaytime(records.playtime))) {
            std::cout << "wrote " << launch::kPlaytimeFile << ' ' << records.playtime.size() << std::endl;
        }
    }
}

// The app's state files written again and again and the writer killed at 30 moments picked at random, some in
// the middle of a write: after each, every file parses whole and holds every record of its last completed write.
TEST(StateFileCrash, AWriterKilledAtAnyMomentLeavesEveryFileWholeWithItsLastCompletedWrite) {
    const tolvane::testing::TempDir folder;
    std::mt19937 random(20261219);
    std::map<std::string, std::size_t> completed;
    for (int round = 0; round < 30; ++round) {
        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFolderVariable), QString::fromStdString(folder.path().string()));
        writer.setProcessEnvironment(environment);
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=StateFileCrashWriter.WriterUntilKilled"),
                      QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(writer.waitForStarted()) << round;
        // A few completed writes, then a pause of up to 3 ms: the kill lands anywhere in what follows.
        std::string pending;
        int seen = 0;
        // Takes the writer's complete lines: the count of each file's last completed write.
        const auto takeLines = [&] {
            pending += writer.readAllStandardOutput().toStdString();
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                const std::string line = pending.substr(0, end);
                if (!line.starts_with("wrote ")) continue;
                const std::size_t space = line.rfind(' ');
                completed[line.substr(6, space - 6)] = std::stoul(line.substr(space + 1));
                ++seen;
            }
        };
        const int writes = 1 + static_cast<int>(random() % 12);
        while (seen < writes && writer.waitForReadyRead(30000)) takeLines();
        ASSERT_GE(seen, writes) << "round " << round << ": the writer stopped writing";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(30000));
        takeLines();  // what it said before it died was completed too

        const Records after = load(folder.path());
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            ASSERT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos)
                << "round " << round << ": " << entry.path().filename() << " did not read whole";
        }
        EXPECT_GE(after.overrides.size(), completed[kGameOverridesFile]) << "round " << round;
        EXPECT_GE(after.runs.size(), completed[kRunHistoryFile]) << "round " << round;
        EXPECT_GE(after.games.size(), completed[kImportedGamesFile]) << "round " << round;
        EXPECT_GE(after.playtime.size(), completed[launch::kPlaytimeFile]) << "round " << round;
    }
    EXPECT_GT(completed[kImportedGamesFile], 30U);

    // Writes cut short leave their temporary files; cleaning them leaves the four files alone.
    patchers::removeStaleTemporaries(folder.path(), 0s);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{kGameOverridesFile, kImportedGamesFile, launch::kPlaytimeFile,
                                               kRunHistoryFile}));
}

}  // namespace
}  // namespace tolvane::app::statefiles
