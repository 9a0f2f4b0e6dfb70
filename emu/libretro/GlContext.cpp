/*
 * Gives a core an OpenGL context without a window and copies its finished pictures into ordinary
 * memory. The EGL and OpenGL functions are resolved once and shared by the contexts. Creation
 * picks a display, a configuration and a profile, then builds a framebuffer object with color,
 * depth and stencil storage for the core to draw into. ensure_fbo resizes that storage, and
 * read_back fetches the picture and restores the OpenGL state it changed. OpenGL calls act on the
 * context current on the calling thread, so make_current has to come before them.
 */
#include "emu/libretro/GlContext.h"

#include <dlfcn.h>
#include <algorithm>
#include <cstring>
#include <string>

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>

#include "emu/libretro/SymbolLookup.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace zentaris::libretro {

// The EGL and OpenGL entry points the host calls itself, resolved once per process.
struct GlApi {
    // Kept so that proc_address can look up functions a core asks for by name, beyond those
    // resolved below.
    void* opengl = nullptr;

    PFNEGLQUERYSTRINGPROC eglQueryString = nullptr;
    PFNEGLGETPLATFORMDISPLAYPROC eglGetPlatformDisplay = nullptr;
    PFNEGLGETDISPLAYPROC eglGetDisplay = nullptr;
    PFNEGLINITIALIZEPROC eglInitialize = nullptr;
    PFNEGLBINDAPIPROC eglBindAPI = nullptr;
    PFNEGLCHOOSECONFIGPROC eglChooseConfig = nullptr;
    PFNEGLCREATECONTEXTPROC eglCreateContext = nullptr;
    PFNEGLDESTROYCONTEXTPROC eglDestroyContext = nullptr;
    PFNEGLCREATEPBUFFERSURFACEPROC eglCreatePbufferSurface = nullptr;
    PFNEGLDESTROYSURFACEPROC eglDestroySurface = nullptr;
    PFNEGLMAKECURRENTPROC eglMakeCurrent = nullptr;
    PFNEGLGETCURRENTCONTEXTPROC eglGetCurrentContext = nullptr;

    PFNGLGETINTEGERVPROC glGetIntegerv = nullptr;
    PFNGLREADBUFFERPROC glReadBuffer = nullptr;
    PFNGLBINDBUFFERPROC glBindBuffer = nullptr;
    PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
    PFNGLGENTEXTURESPROC glGenTextures = nullptr;
    PFNGLDELETETEXTURESPROC glDeleteTextures = nullptr;
    PFNGLBINDTEXTUREPROC glBindTexture = nullptr;
    PFNGLTEXIMAGE2DPROC glTexImage2D = nullptr;
    PFNGLTEXPARAMETERIPROC glTexParameteri = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D = nullptr;
    PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus = nullptr;
    PFNGLPIXELSTOREIPROC glPixelStorei = nullptr;
    PFNGLREADPIXELSPROC glReadPixels = nullptr;
    PFNGLVIEWPORTPROC glViewport = nullptr;
    PFNGLCLEARCOLORPROC glClearColor = nullptr;
    PFNGLCLEARPROC glClear = nullptr;
    PFNGLFINISHPROC glFinish = nullptr;
};

namespace {

constexpr const char* kEglLibrary = "libEGL.so.1";
constexpr const char* kOpenGlLibrary = "libOpenGL.so.0";

// Fills the slot only on success and returns no text then; otherwise the slot keeps its null and
// the error text comes back.
template <typename Function>
FailureText resolve(void* library, Function& slot, const char* name) {
    auto entry = load_sym<Function>(library, name);
    if (!entry.ok()) return entry.error();
    slot = entry.value();
    return std::nullopt;
}

// Uses one name both as the member of `api` and as the symbol to look up, so the two cannot drift
// apart. The first missing function makes load_gl_api return a failure.
#define ZENTARIS_RESOLVE(library, name)                     \
    if (auto failure = resolve(library, api.name, #name)) { \
        return Outcome<GlApi>::failure(*failure);           \
    }

// The libraries stay loaded for the rest of the process once opened: the drivers behind them do not
// survive being unloaded and loaded again.
Outcome<GlApi> load_gl_api() {
    GlApi api;
    void* egl = open_library(kEglLibrary).release();
    if (egl == nullptr) {
        return Outcome<GlApi>::failure(std::string("Could not open ") + kEglLibrary + ": " + last_dlerror());
    }
    ZENTARIS_RESOLVE(egl, eglQueryString)
    ZENTARIS_RESOLVE(egl, eglGetPlatformDisplay)
    ZENTARIS_RESOLVE(egl, eglGetDisplay)
    ZENTARIS_RESOLVE(egl, eglInitialize)
    ZENTARIS_RESOLVE(egl, eglBindAPI)
    ZENTARIS_RESOLVE(egl, eglChooseConfig)
    ZENTARIS_RESOLVE(egl, eglCreateContext)
    ZENTARIS_RESOLVE(egl, eglDestroyContext)
    ZENTARIS_RESOLVE(egl, eglCreatePbufferSurface)
    ZENTARIS_RESOLVE(egl, eglDestroySurface)
    ZENTARIS_RESOLVE(egl, eglMakeCurrent)
    ZENTARIS_RESOLVE(egl, eglGetCurrentContext)

    api.opengl = open_library(kOpenGlLibrary).release();
    if (api.opengl == nullptr) {
        return Outcome<GlApi>::failure(std::string("Could not open ") + kOpenGlLibrary + ": " + last_dlerror());
    }
    void* gl = api.opengl;
    ZENTARIS_RESOLVE(gl, glGetIntegerv)
    ZENTARIS_RESOLVE(gl, glReadBuffer)
    ZENTARIS_RESOLVE(gl, glBindBuffer)
    ZENTARIS_RESOLVE(gl, glGenFramebuffers)
    ZENTARIS_RESOLVE(gl, glDeleteFramebuffers)
    ZENTARIS_RESOLVE(gl, glBindFramebuffer)
    ZENTARIS_RESOLVE(gl, glGenTextures)
    ZENTARIS_RESOLVE(gl, glDeleteTextures)
    ZENTARIS_RESOLVE(gl, glBindTexture)
    ZENTARIS_RESOLVE(gl, glTexImage2D)
    ZENTARIS_RESOLVE(gl, glTexParameteri)
    ZENTARIS_RESOLVE(gl, glFramebufferTexture2D)
    ZENTARIS_RESOLVE(gl, glGenRenderbuffers)
    ZENTARIS_RESOLVE(gl, glDeleteRenderbuffers)
    ZENTARIS_RESOLVE(gl, glBindRenderbuffer)
    ZENTARIS_RESOLVE(gl, glRenderbufferStorage)
    ZENTARIS_RESOLVE(gl, glFramebufferRenderbuffer)
    ZENTARIS_RESOLVE(gl, glCheckFramebufferStatus)
    ZENTARIS_RESOLVE(gl, glPixelStorei)
    ZENTARIS_RESOLVE(gl, glReadPixels)
    ZENTARIS_RESOLVE(gl, glViewport)
    ZENTARIS_RESOLVE(gl, glClearColor)
    ZENTARIS_RESOLVE(gl, glClear)
    ZENTARIS_RESOLVE(gl, glFinish)
    return Outcome<GlApi>::success(api);
}

#undef ZENTARIS_RESOLVE

// The first result is kept for the whole process, a failure included, so a library that could not
// be opened is not tried again.
const Outcome<GlApi>& gl_api() {
    static const Outcome<GlApi> api = load_gl_api();
    return api;
}

// Finds a whole name in a space-separated list. A plain substring search would be fooled by longer
// names: looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the first hit is
// followed by an underscore and is passed over, and the second one counts.
bool has_extension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// The display without any window system, or the default one when the surfaceless platform is missing. It is
// one display for the whole process, shared by every context on it, so it is never terminated: terminating it
// would end it under the contexts still drawing, and unload the driver behind it.
EGLDisplay open_display(const GlApi& api) {
    // Without a display, EGL reports the client extensions, which are needed before a display can
    // be chosen. Where such a query is unsupported the result is null, which has_extension treats
    // as an empty list.
    const char* client = api.eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay display = EGL_NO_DISPLAY;
    if (has_extension(client, "EGL_MESA_platform_surfaceless")) {
        display = api.eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display == EGL_NO_DISPLAY) display = api.eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    // Initialising a display that is already initialised succeeds and changes nothing, so this may
    // run for each new context.
    if (api.eglInitialize(display, nullptr, nullptr) != EGL_TRUE) return EGL_NO_DISPLAY;
    return display;
}

}  // namespace

// Builds the context in steps and returns a failure text at the first one that does not work. On
// success the context is current on the calling thread and has its first framebuffer object. The
// core's two callbacks are only stored.
Outcome<std::unique_ptr<GlContext>> GlContext::create(bool core_profile, bool bottom_left_origin,
                                                      retro_hw_context_reset_t context_reset,
                                                      retro_hw_context_reset_t context_destroy) {
    using Result = Outcome<std::unique_ptr<GlContext>>;
    const auto& loaded = gl_api();
    if (!loaded.ok()) return Result::failure(loaded.error());
    const GlApi& api = loaded.value();

    EGLDisplay display = open_display(api);
    if (display == EGL_NO_DISPLAY) return Result::failure("eglInitialize failed for the off-screen OpenGL display");
    // With this extension a context can be current without a surface; otherwise a tiny pbuffer
    // stands in for one.
    const bool surfaceless = has_extension(api.eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");

    std::unique_ptr<GlContext> gl(new GlContext());
    // Set before the steps that can fail, because the destructor, which also runs on an early
    // return, uses them to release what exists so far.
    gl->api_ = &api;
    gl->display_ = display;
    gl->context_reset_ = context_reset;
    gl->context_destroy_ = context_destroy;
    gl->bottom_left_origin_ = bottom_left_origin;

    // A surface type of 0 demands no surface support; leaving the attribute out would ask for
    // window support by default. The color, depth and stencil sizes are minimums.
    const EGLint config_attributes[] = {EGL_SURFACE_TYPE,
                                        surfaceless ? 0 : EGL_PBUFFER_BIT,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_DEPTH_SIZE,
                                        24,
                                        EGL_STENCIL_SIZE,
                                        8,
                                        EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The bound API decides what kind of context eglCreateContext makes, and EGL starts out with
    // OpenGL ES, so desktop OpenGL must be bound first.
    if (api.eglBindAPI(EGL_OPENGL_API) != EGL_TRUE ||
        api.eglChooseConfig(display, config_attributes, &config, 1, &configs) != EGL_TRUE || configs < 1) {
        return Result::failure("eglChooseConfig found no configuration for an off-screen OpenGL context");
    }

    const EGLint gl41_core[] = {
        EGL_CONTEXT_MAJOR_VERSION,           4,       EGL_CONTEXT_MINOR_VERSION, 1, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint gl32_core[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 2, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                    EGL_NONE};
    // Tried in order: a core profile request gets 4.1 and then 3.2, any other request gets the
    // compatibility profile and then 3.2 core.
    const EGLint* profiles[] = {core_profile ? gl41_core : compatibility, gl32_core};
    for (const EGLint* attributes : profiles) {
        gl->context_ = api.eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
        if (gl->context_ != EGL_NO_CONTEXT) break;
    }
    if (gl->context_ == EGL_NO_CONTEXT) {
        gl->context_ = nullptr;
        return Result::failure("eglCreateContext failed for the off-screen OpenGL context");
    }
    if (!surfaceless) {
        // One pixel is enough, because the core draws into the framebuffer object and not into
        // this surface.
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        gl->surface_ = api.eglCreatePbufferSurface(display, config, pbuffer);
        if (gl->surface_ == EGL_NO_SURFACE) {
            gl->surface_ = nullptr;
            return Result::failure("eglCreatePbufferSurface failed for the off-screen OpenGL context");
        }
    }
    gl->make_current();
    gl->ensure_fbo(kFirstWidth, kFirstHeight);
    return Result::success(std::move(gl));
}

// Deleting OpenGL objects needs their context to be current, and EGL postpones destroying a
// context that is still current, hence the order: delete, release, destroy. The core's
// context_destroy is not called here; destroy_active_hw_gl takes and runs it beforehand.
GlContext::~GlContext() {
    if (context_ != nullptr) {
        make_current();
        if (fbo_ != 0) api_->glDeleteFramebuffers(1, &fbo_);
        if (color_texture_ != 0) api_->glDeleteTextures(1, &color_texture_);
        if (depth_stencil_ != 0) api_->glDeleteRenderbuffers(1, &depth_stencil_);
        make_none_current();
        api_->eglDestroyContext(display_, context_);
    }
    if (surface_ != nullptr) api_->eglDestroySurface(display_, surface_);
}

// Skips the switch when the context is already current on this thread, since switching flushes
// pending work. A null surface is passed on as EGL_NO_SURFACE.
void GlContext::make_current() const {
    if (api_->eglGetCurrentContext() == context_) return;
    api_->eglMakeCurrent(display_, surface_ != nullptr ? surface_ : EGL_NO_SURFACE,
                         surface_ != nullptr ? surface_ : EGL_NO_SURFACE, context_);
}

void GlContext::make_none_current() const {
    api_->eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Hands the callback out once; a second call gets null, so the core cannot be told twice.
retro_hw_context_reset_t GlContext::take_context_destroy() { return std::exchange(context_destroy_, nullptr); }

// Brings the framebuffer object to the requested size, with both sides clamped to the class's
// limits. A request that clamps to the current size returns early and keeps the picture; a real
// change replaces the storage and loses it. The object stays bound afterwards.
void GlContext::ensure_fbo(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t w = std::min(std::max(width, kMinSide), kMaxWidth);
    const std::uint32_t h = std::min(std::max(height, kMinSide), kMaxHeight);
    if (fbo_ != 0 && fbo_width_ == w && fbo_height_ == h) return;
    make_current();
    // Names are generated once and reused on later resizes, so the framebuffer name given to the
    // core does not change.
    if (fbo_ == 0) {
        api_->glGenFramebuffers(1, &fbo_);
        api_->glGenTextures(1, &color_texture_);
        api_->glGenRenderbuffers(1, &depth_stencil_);
    }
    const auto gl_w = static_cast<GLsizei>(w);
    const auto gl_h = static_cast<GLsizei>(h);
    api_->glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    api_->glBindTexture(GL_TEXTURE_2D, color_texture_);
    // Null data reserves storage with undefined contents, which is why the color is cleared
    // further down.
    api_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gl_w, gl_h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only one level.
    api_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api_->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_, 0);
    api_->glBindRenderbuffer(GL_RENDERBUFFER, depth_stencil_);
    // Depth and stencil share one packed buffer, attached to both points at once.
    api_->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, gl_w, gl_h);
    api_->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_stencil_);
    // The size is recorded only for a complete object. After a failure the old size remains, so a
    // later call with the same request tries again; if the first attempt fails, the size stays
    // zero and read_back copies nothing.
    if (api_->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return;
    api_->glViewport(0, 0, gl_w, gl_h);
    api_->glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    api_->glClear(GL_COLOR_BUFFER_BIT);
    fbo_width_ = w;
    fbo_height_ = h;
}

// Copies the lower-left part of the framebuffer object that the frame covers into `out`, top row
// first. The context must already be current. A frame larger than the object is cut for this call:
// with an object of 640 by 480 and a frame of 800 by 600, `out` becomes 640 by 480 and the object
// is enlarged afterwards.
void GlContext::read_back(std::uint32_t frame_width, std::uint32_t frame_height, std::vector<std::uint8_t>& scratch,
                          Framebuffer& out) {
    const std::uint32_t columns = std::min(fbo_width_, frame_width);
    const std::uint32_t rows = std::min(fbo_height_, frame_height);
    // Nothing to copy; `out` keeps its earlier picture.
    if (columns == 0 || rows == 0) return;

    struct Saved {
        GLenum name;
        GLint value;
    };
    // The core relies on its own OpenGL state, so whatever is changed below is saved here. The
    // restoring code uses fixed positions in this array, so its order must not change.
    Saved saved[] = {{GL_READ_FRAMEBUFFER_BINDING, 0}, {GL_READ_BUFFER, 0},     {GL_PIXEL_PACK_BUFFER_BINDING, 0},
                     {GL_PACK_ALIGNMENT, 4},           {GL_PACK_ROW_LENGTH, 0}, {GL_PACK_SKIP_ROWS, 0},
                     {GL_PACK_SKIP_PIXELS, 0}};
    for (auto& entry : saved) api_->glGetIntegerv(entry.name, &entry.value);

    api_->glFinish();
    // With a pack buffer bound, glReadPixels would take the scratch address as an offset into that
    // buffer.
    api_->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    api_->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    api_->glReadBuffer(GL_COLOR_ATTACHMENT0);
    // These four settings make the rows follow each other without gaps, as the copying below
    // assumes.
    api_->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    api_->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    api_->glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    api_->glPixelStorei(GL_PACK_SKIP_PIXELS, 0);

    // Widened before multiplying so that the sizes are not computed in 32 bits. For 640 by 480, a
    // row has 2,560 bytes and the picture 1,228,800.
    const std::size_t row_bytes = std::size_t{columns} * 4;
    const std::size_t bytes = row_bytes * rows;
    // The buffer only grows and is reused from frame to frame, so it may be longer than the
    // current picture.
    if (scratch.size() < bytes) scratch.resize(bytes);
    api_->glReadPixels(0, 0, static_cast<GLsizei>(columns), static_cast<GLsizei>(rows), GL_RGBA, GL_UNSIGNED_BYTE,
                       scratch.data());

    out.resize(columns, rows);
    std::uint8_t* target = out.pixels().data();
    if (bottom_left_origin_) {
        // OpenGL returns the bottom row first, so the rows are reversed: of 480 rows, target row 0
        // comes from scratch row 479. A core that draws with a top-left origin already has its top
        // row first and needs one plain copy.
        for (std::uint32_t row = 0; row < rows; ++row) {
            std::memcpy(target + row * row_bytes, scratch.data() + (rows - 1 - row) * row_bytes, row_bytes);
        }
    } else {
        std::memcpy(target, scratch.data(), bytes);
    }

    api_->glPixelStorei(GL_PACK_ALIGNMENT, saved[3].value);
    api_->glPixelStorei(GL_PACK_ROW_LENGTH, saved[4].value);
    api_->glPixelStorei(GL_PACK_SKIP_ROWS, saved[5].value);
    api_->glPixelStorei(GL_PACK_SKIP_PIXELS, saved[6].value);
    api_->glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(saved[2].value));
    // The read buffer is a setting of the bound framebuffer, so the core's framebuffer must be
    // bound again before its read buffer is restored.
    api_->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(saved[0].value));
    if (saved[1].value > 0) api_->glReadBuffer(static_cast<GLenum>(saved[1].value));

    // Comes after the copy because resizing discards the picture. The next frame of this size then
    // fits, up to the class's limits.
    if (frame_width > fbo_width_ || frame_height > fbo_height_) ensure_fbo(frame_width, frame_height);
}

// Looks the name up in the OpenGL library itself, so no context has to be current. A null name, an
// unknown one or libraries that failed to load give null.
retro_proc_address_t GlContext::proc_address(const char* name) {
    if (name == nullptr) return nullptr;
    const auto& loaded = gl_api();
    if (!loaded.ok()) return nullptr;
    auto address = load_symbol_address(loaded.value().opengl, name);
    return address.ok() ? reinterpret_cast<retro_proc_address_t>(address.value()) : nullptr;
}

}  // namespace zentaris::libretro
