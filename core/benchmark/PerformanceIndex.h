#pragma once

#include <optional>

namespace tolvane::benchmark {

// The application caps each part at 1; the core library also raises a negative part to 0. Both clamp the mean
// into 0 to 1.
enum class PartClamp { capAbove, intoUnitRange };

// psi: the mean of float GFLOP/s x 0.5, memory GB/s / 100 and GPU GFLOP/s / 400 (0 without a GPU figure).
double computePsi(double floatGFLOPs, double memoryGBps, std::optional<double> gpuGFLOPs, PartClamp clamp);

}  // namespace tolvane::benchmark
