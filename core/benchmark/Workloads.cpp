/*
 * Does the work that gets timed: prime counting on threads, stencil sweeps and a memory pass. Each
 * run builds its data afresh, so repeated runs with the same arguments give the same result.
 * keepAlive stands between the results and the optimiser, which could otherwise remove work whose
 * output goes unread.
 */
#include "core/benchmark/Workloads.h"

#include "core/memory/HugePageAllocator.h"

#include <cmath>
#include <memory>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tolvane::benchmark {
namespace {

constexpr std::uint64_t kMixMultiplier = 0x27BB2EE687B0B0FDULL;
constexpr std::uint64_t kMixModulus = 4'294'967'291ULL;
constexpr std::size_t kStencilInterior = 1'000'000;
constexpr int kSweeps = 12;

// Tells the compiler that `data` is read, so work whose results nobody uses is still performed.
inline void keepAlive(const void* data) {
#if defined(__GNUC__) || defined(__clang__)
    // The asm emits no instruction, but the pointer operand and the memory clobber make the
    // compiler assume that the data behind the pointer is read and may change.
    asm volatile("" : : "r"(data) : "memory");
#else
    static const void* volatile sink;
    sink = data;
#endif
}

}  // namespace

std::uint64_t integerTask(std::uint64_t taskNumber) {
    std::uint64_t accumulator = taskNumber + 17;
    std::uint64_t primes = 0;
    for (std::uint64_t n = 2; n <= kIntegerCandidatesPerWorker + 1; ++n) {
        // The limit is inclusive so that squares of primes are caught: for 9 it is 3, and 9 % 3 ==
        // 0.
        const auto limit = static_cast<std::uint64_t>(std::floor(std::sqrt(static_cast<double>(n))));
        bool prime = true;
        for (std::uint64_t divisor = 2; divisor <= limit; ++divisor) {
            if (n % divisor == 0) {
                prime = false;
                break;
            }
        }
        if (prime) ++primes;
        // The product may exceed 64 bits and wraps, which is defined for unsigned values and part
        // of the result. A wider type would change the returned numbers.
        accumulator = (accumulator * kMixMultiplier + n) % kMixModulus;
    }
    return primes + (accumulator & 0x7FFF);
}

double runIntegerWorkload(int workers, std::uint64_t* result) {
    std::vector<std::uint64_t> slots(static_cast<std::size_t>(workers), 0);
    std::vector<std::thread> threads;
    threads.reserve(slots.size());
    for (std::size_t task = 0; task < slots.size(); ++task) {
        try {
            // Each thread writes just its own slot and `slots` is not resized, so no lock is
            // needed; join() makes the values visible below.
            threads.emplace_back([&slots, task] { slots[task] = integerTask(task); });
        } catch (const std::system_error&) {
            // The system refused another thread: this task runs here, so the amount of work stays the same.
            slots[task] = integerTask(task);
        }
    }
    for (std::thread& thread : threads) thread.join();
    keepAlive(slots.data());
    if (result != nullptr) *result = std::accumulate(slots.begin(), slots.end(), std::uint64_t{0});
    return static_cast<double>(workers) * static_cast<double>(kIntegerCandidatesPerWorker);
}

double runFloatWorkload(ReadBack readBack, double* result) {
    std::vector<double> current(kStencilInterior + 2, 1.0001);
    std::vector<double> next = current;
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        for (std::size_t i = 1; i <= kStencilInterior; ++i) {
            // Works in place: next[i - 1] already holds this sweep's value, so the elements have
            // to be computed in order. In the first sweep element 1 becomes 1.0001 x 1.125 =
            // 1.1251125, which element 2 then reads. The two edge elements keep 1.0001.
            next[i] = next[i - 1] * 0.25 + next[i] * 0.5 + next[i + 1] * 0.25 + current[i] * 0.125;
        }
        std::swap(current, next);
    }
    if (readBack == ReadBack::results) {
        double sum = 0;
        for (std::size_t i = 0; i <= 999'984; i += 16) sum += next[i];
        keepAlive(&sum);
    }
    keepAlive(next.data());
    keepAlive(current.data());
    if (result != nullptr) *result = std::accumulate(current.begin(), current.end(), 0.0);
    return kFloatWorkAmount;
}

double runMemoryWorkload(std::int64_t bufferBytes, ReadBack readBack, std::uint64_t* result) {
    const auto words = static_cast<std::size_t>(bufferBytes > 0 ? bufferBytes / 8 : 0);
    if (result != nullptr) *result = 0;
    if (words > 0) {
        // Huge pages: the allocation is inside the timed run, and its page faults must not outweigh the traffic.
        std::vector<std::uint64_t, memory::HugePageAllocator<std::uint64_t>> buffer(words, 1);
        keepAlive(buffer.data());  // the fill and the additions stay two passes over memory
        for (std::size_t k = 0; k < words; ++k) buffer[k] += k & 0xFF;
        if (readBack == ReadBack::results || result != nullptr) {
            // For 4,096 bytes, 512 words give 512 from the fill plus 2 x 32,640 from the added low
            // bytes, 65,792 in all.
            std::uint64_t sum = 0;
            for (std::uint64_t word : buffer) sum += word;
            keepAlive(&sum);
            if (result != nullptr) *result = sum;
        }
        keepAlive(buffer.data());
    }
    return 2.0 * static_cast<double>(bufferBytes);
}

}  // namespace tolvane::benchmark
