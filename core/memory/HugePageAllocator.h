#pragma once

#include <cstddef>
#include <new>

namespace tolvane::memory {

// Large blocks aligned to 2 MiB with a request for transparent huge pages where the system offers them.
// Buffers that are allocated and written once inside a timed or hot path (the benchmark's memory pass, the
// frame list of a long launch log) otherwise pay one page fault per 4 KiB, which on virtual machines costs
// more than the work itself. Blocks below 2 MiB are ordinary heap blocks.
void* allocateLarge(std::size_t bytes);
void releaseLarge(void* block) noexcept;

template <typename T>
struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U>
    constexpr HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocateLarge(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { releaseLarge(block); }

    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace tolvane::memory
