#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The graphics pass of the benchmark: an OpenGL 4.3 compute shader on a surfaceless EGL display, with EGL and GL
// loaded at run time so the library runs where neither is installed.
namespace tolvane::benchmark {

// Only a hardware renderer is measured; a software one (llvmpipe, softpipe) counts as no device, like a machine
// without a graphics processor. Tests pass allowSoftware to exercise the pass on a software renderer.
enum class RendererPolicy { hardwareOnly, allowSoftware };

// Runs 2 untimed and 5 timed dispatches of 1,048,576 threads x 256 fused multiply-adds and returns the seconds of
// each timed dispatch that completed. Absent when no suitable device, context, shader or buffer is available.
std::optional<std::vector<double>> timeComputeDispatches(RendererPolicy policy,
                                                         const std::function<double()>& monotonicSeconds);

// The renderer's name when the default EGL device is a hardware one.
std::optional<std::string> hardwareRendererName();

}  // namespace tolvane::benchmark
