#pragma once

#include "emu/core/Framebuffer.h"
#include "emu/cores/nes/NesMachine.h"

namespace zentaris::nes {

// Draws the whole picture at once from the picture unit's registers and memories: backdrop, then the
// background (PPUMASK bit 3), then the 64 sprites (PPUMASK bit 4), lower sprite numbers on top.
void render_frame(const NesMachine& machine, Framebuffer& frame);

}  // namespace zentaris::nes
