#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/platform/memory/FreedHeap.h"
#include "core/host/ProcessStatus.h"

namespace tolvane::app::platform {
namespace {

// 64 MB in small blocks, written so their pages are resident, then all freed but the last: the block kept at
// the top of the heap stops the allocator from giving the rest back by itself.
TEST(FreedHeapTest, TheFreePagesBelowABlockStillInUseGoBackToTheSystem) {
    constexpr std::size_t kBlock = 4096;
    constexpr std::size_t kBlocks = 16384;
    std::vector<void*> blocks(kBlocks);
    for (void*& block : blocks) {
        block = std::malloc(kBlock);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0x5a, kBlock);
    }
    for (std::size_t i = 0; i + 1 < kBlocks; ++i) std::free(blocks[i]);
    const long held = host::ownStatusFigure("VmRSS:").value_or(0);
    returnFreedHeapToSystem();
    const long afterwards = host::ownStatusFigure("VmRSS:").value_or(0);
    std::free(blocks.back());
    ASSERT_GT(held, 0);
#if defined(__GLIBC__)
    EXPECT_LT(afterwards, held - 48 * 1024) << "held " << held << " kB, then " << afterwards << " kB";
#else
    EXPECT_LE(afterwards, held);
#endif
}

}  // namespace
}  // namespace tolvane::app::platform
