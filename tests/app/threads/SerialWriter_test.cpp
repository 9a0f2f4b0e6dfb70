/*
 * Checks a writer that runs submitted jobs one after another on a thread of its own. Jobs leave
 * their trace in a vector and in a file, and drain or the writer's destruction is the point after
 * which the test may read them. The thread count of the process shows when the writer's thread
 * comes into being.
 */
#include "app/threads/SerialWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/files/StateFiles.h"
#include "app/library/GameOverridesFile.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using statefiles::encodeGameOverrides;
using statefiles::GameOverrides;
using statefiles::kGameOverridesFile;
using statefiles::loadGameOverrides;
using statefiles::writeFile;
using tolvane::testing::TempDir;

TEST(SerialWriter, RunsJobsInOrderAndDrainsBeforeReturning) {
    const TempDir folder;
    const fs::path file = folder.path() / kGameOverridesFile;
    // Declared outside the block because jobs still write to it while the writer is being
    // destroyed.
    std::vector<int> order;
    {
        SerialWriter writer;
        for (int step = 0; step < 50; ++step) {
            GameOverrides overrides;
            // Each step writes a single key, its own number, so the key found in the file at the
            // end tells which write came last.
            overrides[static_cast<std::uint32_t>(step)].resolution = "1x1";
            const std::string bytes = encodeGameOverrides(overrides);
            writer.submit([&order, step, file, bytes] {
                order.push_back(step);
                writeFile(file, bytes);
            });
        }
        writer.drain();
        // The vector has no lock: reading it here relies on drain having waited for all 50 jobs.
        EXPECT_EQ(order.size(), 50U);
        writer.submit([&order] { order.push_back(99); });
    }  // destruction runs what is still queued
    ASSERT_EQ(order.size(), 51U);
    for (int step = 0; step < 50; ++step) EXPECT_EQ(order[static_cast<std::size_t>(step)], step);
    EXPECT_EQ(loadGameOverrides(file).begin()->first, 49U);
}

// Linux keeps one entry per thread of the process in this folder.
std::size_t threadsOfProcess() {
    const auto tasks = fs::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(fs::begin(tasks), fs::end(tasks)));
}

TEST(SerialWriter, StartsItsThreadWithTheFirstJob) {
    const std::size_t before = threadsOfProcess();
    std::vector<int> done;
    {
        std::vector<std::unique_ptr<SerialWriter>> idle;
        for (int i = 0; i < 4; ++i) idle.push_back(std::make_unique<SerialWriter>());
        EXPECT_EQ(threadsOfProcess(), before) << "writers given no job hold no thread";
        // Draining a writer that was given no job must return at once instead of waiting for a
        // thread that does not exist.
        idle.front()->drain();
        idle.front()->submit([&done] { done.push_back(1); });
        idle.front()->drain();
        EXPECT_EQ(threadsOfProcess(), before + 1);
    }  // the idle ones end without ever having had a thread
    EXPECT_EQ(done, std::vector<int>{1});
}

}  // namespace
}  // namespace tolvane::app
