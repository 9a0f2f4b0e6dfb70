#pragma once

#include <cstdint>

// The processor and memory work the benchmark times. Each function performs one run and returns its amount
// of work, the numerator of the run's rate. A caller that passes `result` also receives a value computed from
// the run's output, so a check can tell that the work was done; the timed runs pass none.
namespace tolvane::benchmark {

// The core library also reads its results back inside the timed run: every 16th element after the float
// sweeps, the whole buffer after the memory pass.
enum class ReadBack { none, results };

inline constexpr std::uint64_t kIntegerCandidatesPerWorker = 40'000;
inline constexpr double kFloatWorkAmount = 48'000'000;  // 1,000,000 elements x 12 sweeps x 4 operations

// One worker's share of the integer pass: trial division of 2..40,001 mixed into an accumulator that starts at
// `taskNumber` + 17. Returns the prime count plus the accumulator's low 15 bits.
std::uint64_t integerTask(std::uint64_t taskNumber);

// One thread per worker, joined before returning. Amount: workers x 40,000. Result: the sum of the workers'
// task results.
double runIntegerWorkload(int workers, std::uint64_t* result = nullptr);
// Twelve sweeps of a three-point stencil over 1,000,000 doubles, single-threaded. Amount: 48,000,000. Result:
// the sum of the last sweep's values.
double runFloatWorkload(ReadBack readBack, double* result = nullptr);
// Fills a buffer of `bufferBytes` / 8 words with 1 and adds each index's low 8 bits. Amount: 2 x bufferBytes.
// Result: the sum of the buffer's words.
double runMemoryWorkload(std::int64_t bufferBytes, ReadBack readBack, std::uint64_t* result = nullptr);

}  // namespace tolvane::benchmark
