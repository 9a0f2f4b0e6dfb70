/*
 * Runs HugePageAllocator under std::vector, checking that large blocks start on 2 MiB boundaries
 * and that its memory holds what is written, both at fixed sizes and while a vector regrows.
 */
#include "core/memory/HugePageAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tolvane::memory {
namespace {

TEST(HugePageAllocator, BlocksOfEverySizeAreWholeAndLargeOnesSitOnHugePageBoundaries) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    struct Case {
        std::size_t words;
        bool onHugePageBoundary;
    };
    // In 8-byte words, kHugePage / 8 is 262144, exactly one huge page; 3 more makes a size that is
    // no multiple of it.
    for (const Case& c :
         {Case{1, false}, Case{1000, false}, Case{kHugePage / 8, true}, Case{kHugePage / 8 + 3, true}}) {
        std::vector<std::uint64_t, HugePageAllocator<std::uint64_t>> words(c.words, 1);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(words.data()) % alignof(std::uint64_t), 0u);
        if (c.onHugePageBoundary) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(words.data()) % kHugePage, 0u) << c.words;
        }
        for (std::size_t k = 0; k < c.words; ++k) words[k] += k;  // every word is the block's (ASan checks)
        EXPECT_EQ(words.back(), c.words);
    }
}

TEST(HugePageAllocator, GrowingVectorKeepsItsContents) {
    std::vector<std::uint16_t, HugePageAllocator<std::uint16_t>> values;
    for (std::uint32_t i = 0; i < 3'000'000; ++i) values.push_back(static_cast<std::uint16_t>(i));
    // Stored values wrap at 65536, so the expected one is cast the same way.
    for (std::uint32_t i = 0; i < 3'000'000; i += 99'991) ASSERT_EQ(values[i], static_cast<std::uint16_t>(i));
}

}  // namespace
}  // namespace tolvane::memory
