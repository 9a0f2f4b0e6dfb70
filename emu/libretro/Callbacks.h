#pragma once

#include <cstddef>
#include <cstdint>

#include "emu/libretro/LibretroAbi.h"

namespace zentaris::libretro {

// The host's answers to a core, all working on the process-wide callback state. None lets a failure escape
// into the core; with an empty state they do nothing and answer false or 0 (the batch callback still
// reports every frame as taken).
bool cb_environment(unsigned command, void* data);
void cb_video_refresh(const void* data, unsigned width, unsigned height, std::size_t pitch);
void cb_audio_sample(std::int16_t left, std::int16_t right);
std::size_t cb_audio_batch(const std::int16_t* data, std::size_t frames);
// Does nothing: the pads are pushed into the state by the running core's set_input.
void cb_input_poll();
std::int16_t cb_input_state(unsigned port, unsigned device, unsigned index, unsigned id);
// Writes "[libretro L{level}] {format}" with the debug log on; the placeholders are not expanded and the
// arguments are never read.
void cb_log(int level, const char* format, ...);

// The hardware-rendering callbacks handed to a core that draws with OpenGL.
std::uintptr_t cb_get_current_framebuffer();
retro_proc_address_t cb_get_proc_address(const char* name);

// True when ZENTARIS_DEBUG_LOG is present in the environment, with any value; read once per process.
bool debug_log_enabled();

}  // namespace zentaris::libretro
