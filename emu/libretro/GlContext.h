#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "emu/core/Framebuffer.h"
#include "emu/core/Outcome.h"
#include "emu/libretro/LibretroAbi.h"

namespace zentaris::libretro {

struct GlApi;

// The off-screen OpenGL context a hardware-rendering core draws with: an EGL context on the surfaceless
// platform (a 1x1 pbuffer where the display cannot go without a surface), with a framebuffer object of a
// colour texture and a depth-stencil buffer that the core renders into. EGL and OpenGL are loaded at run
// time, so the library links no graphics library and works with no display. An EGL context is current per
// thread: every call into a hardware core comes from the one thread that drives it.
class GlContext {
public:
    static constexpr std::uint32_t kMinSide = 64;
    static constexpr std::uint32_t kMaxWidth = 3840;
    static constexpr std::uint32_t kMaxHeight = 2160;
    static constexpr std::uint32_t kFirstWidth = 1280;
    static constexpr std::uint32_t kFirstHeight = 1056;

    // A context current on the calling thread with its framebuffer object built at the first size. A core
    // profile tries OpenGL 4.1 core then 3.2 core; otherwise a compatibility context then 3.2 core.
    static Outcome<std::unique_ptr<GlContext>> create(bool core_profile, bool bottom_left_origin,
                                                      retro_hw_context_reset_t context_reset,
                                                      retro_hw_context_reset_t context_destroy);

    // Frees the framebuffer object and the context without calling into the core: the core's
    // context_destroy is taken out with `take_context_destroy` and called by the owner first.
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void make_current() const;
    void make_none_current() const;

    // (Re)builds the framebuffer object at the clamped size unless it already has exactly that size. The
    // object stays bound and the context current. An incomplete object records no size, so the next call
    // tries again.
    void ensure_fbo(std::uint32_t width, std::uint32_t height);

    // Reads the frame the core just drew into `out` (rows top to bottom), through `scratch`, which only
    // grows. Restores the read state it changed and grows the framebuffer object for a larger frame.
    void read_back(std::uint32_t frame_width, std::uint32_t frame_height, std::vector<std::uint8_t>& scratch,
                   Framebuffer& out);

    retro_hw_context_reset_t context_reset() const { return context_reset_; }
    // The core's context_destroy, handed out once so that it runs exactly once.
    retro_hw_context_reset_t take_context_destroy();

    std::uint32_t fbo() const { return fbo_; }
    std::uint32_t fbo_width() const { return fbo_width_; }
    std::uint32_t fbo_height() const { return fbo_height_; }

    // The OpenGL library's own export of `name`; null for a null name or a name it does not export.
    static retro_proc_address_t proc_address(const char* name);

private:
    GlContext() = default;

    const GlApi* api_ = nullptr;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    retro_hw_context_reset_t context_reset_ = nullptr;
    retro_hw_context_reset_t context_destroy_ = nullptr;
    bool bottom_left_origin_ = false;
    std::uint32_t fbo_ = 0;
    std::uint32_t color_texture_ = 0;
    std::uint32_t depth_stencil_ = 0;
    std::uint32_t fbo_width_ = 0;
    std::uint32_t fbo_height_ = 0;
};

}  // namespace zentaris::libretro
