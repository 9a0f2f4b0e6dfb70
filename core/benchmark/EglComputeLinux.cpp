/*
 * Times a fixed compute shader on the GPU through OpenGL on a surfaceless EGL display, and
 * separately reads the name of the hardware renderer. Both public functions first build an
 * EglSession, which loads libEGL at run time and makes a context current on the calling thread.
 * The timing path then fills a GlCompute table through that session, builds the program, allocates
 * one buffer and runs warm-up and timed dispatches over it. Setup failures end in an absent
 * result, and the session has to stay alive until the last GL call.
 */
#include "core/benchmark/EglCompute.h"

#include "core/host/SoftwareRenderer.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>
#include <dlfcn.h>

#include <cstring>
#include <string_view>

namespace tolvane::benchmark {
namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

// One float and one shader invocation each, so the buffer takes 4 MiB. kGpuDispatchOperations is
// derived from this count: 1,048,576 x 256 x 2 = 536,870,912, and the two have to change together.
constexpr GLuint kThreads = 1u << 20;
// Has to equal local_size_x in the shader and divide kThreads without a remainder, or part of the
// buffer would go unprocessed.
constexpr GLuint kGroupSize = 256;
constexpr int kWarmUpDispatches = 2;
// Up to two of these may fail and still leave the three samples summarizeGpuSamples needs.
constexpr int kTimedDispatches = 5;

// Each invocation works on its own element, so none waits for another. Each fma takes the previous
// one's result, and the final store makes the outcome observable, so the driver cannot drop the
// loop. The 256 rounds are the middle factor of kGpuDispatchOperations.
constexpr const char* kShaderSource =
    "#version 430 core\n"
    "layout(local_size_x = 256) in;\n"
    "layout(std430, binding = 0) buffer Data { float v[]; };\n"
    "void main() {\n"
    "  uint i = gl_GlobalInvocationID.x;\n"
    "  float x = v[i];\n"
    "  for (uint k = 0u; k < 256u; k++) x = fma(x, 1.000001, 0.000001);\n"
    "  v[i] = x;\n"
    "}\n";

// Compares whole space-separated words, since a plain substring search would also accept a longer
// name that starts with `word`. In "ABC AB" a search for "AB" rejects the first word, cuts four
// characters and matches the second. A null list counts as empty, so callers pass query results
// straight in.
bool contains(const char* list, std::string_view word) {
    if (list == nullptr) return false;
    for (std::string_view rest(list); !rest.empty();) {
        const std::size_t space = rest.find(' ');
        if (rest.substr(0, space) == word) return true;
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    return false;
}

// A current OpenGL context on the surfaceless EGL display, released at destruction. libEGL stays loaded
// afterwards and the display initialised: the drivers behind them register exit handlers and must not be
// unmapped, and the display is the process's one surfaceless display, which a hardware-rendering console core
// may be drawing on. Without `onSoftware` no context is made on a display that is known to be a software one: a
// software renderer starts its drawing threads with the first context and keeps them as long as the display.
class EglSession {
public:
    // Each failed step returns early and leaves the later members at their defaults. Callers learn
    // of it through current(), and the destructor undoes only what was reached.
    EglSession(bool compute, bool onSoftware) {
        void* library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return;
        proc_ = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(library, "eglGetProcAddress"));
        if (proc_ == nullptr) return;
        const auto queryString = load<PFNEGLQUERYSTRINGPROC>("eglQueryString");
        const auto platformDisplay = load<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
        const auto initialize = load<PFNEGLINITIALIZEPROC>("eglInitialize");
        const auto bindApi = load<PFNEGLBINDAPIPROC>("eglBindAPI");
        const auto chooseConfig = load<PFNEGLCHOOSECONFIGPROC>("eglChooseConfig");
        const auto createContext = load<PFNEGLCREATECONTEXTPROC>("eglCreateContext");
        makeCurrent_ = load<PFNEGLMAKECURRENTPROC>("eglMakeCurrent");
        destroyContext_ = load<PFNEGLDESTROYCONTEXTPROC>("eglDestroyContext");
        if (!queryString || !platformDisplay || !initialize || !bindApi || !chooseConfig || !createContext ||
            !makeCurrent_ || !destroyContext_) {
            return;
        }
        // eglGetProcAddress may return a pointer for a function the implementation does not
        // support, so the client extension list decides before the platform call. An EGL without
        // client extensions answers null here, which contains() turns into false.
        if (!contains(queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) return;
        display_ = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY) return;
        EGLint major = 0;
        EGLint minor = 0;
        if (!initialize(display_, &major, &minor)) {
            display_ = EGL_NO_DISPLAY;
            return;
        }
        software_ = displayIsSoftware(queryString);
        if (software_ && !onSoftware) return;
        if (!contains(queryString(display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) return;
        // Selects the API for the createContext call below; EGL's default is OpenGL ES.
        if (!bindApi(EGL_OPENGL_API)) return;
        // A surface type of 0 asks for no surface support. Left out, the attribute defaults to
        // window support, which would exclude configs that cannot draw to windows.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configs = 0;
        // eglChooseConfig also succeeds when nothing matches, so the count is checked as well.
        if (!chooseConfig(display_, configAttributes, &config, 1, &configs) || configs < 1) return;
        // Compute shaders entered core OpenGL with 4.3, the version the shader source declares.
        // Without `compute` no version is requested, so a driver with an older OpenGL can still
        // report its name.
        const EGLint computeAttributes[] = {
            EGL_CONTEXT_MAJOR_VERSION,           4,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        const EGLint anyAttributes[] = {EGL_NONE};
        context_ = createContext(display_, config, EGL_NO_CONTEXT, compute ? computeAttributes : anyAttributes);
        if (context_ == EGL_NO_CONTEXT) return;
        current_ = makeCurrent_(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }

    // Unbinds first, because EGL postpones destroying a context for as long as it is current. Has
    // to run on the thread that built the session, where the context is current.
    ~EglSession() {
        if (current_) makeCurrent_(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) destroyContext_(display_, context_);
    }

    EglSession(const EglSession&) = delete;
    EglSession& operator=(const EglSession&) = delete;

    bool current() const { return current_; }

    // Needs a current context unless the display was already recognised, as it falls back to the
    // GL_RENDERER string. An unavailable name counts as not software.
    bool software() {
        if (software_) return true;
        const auto getString = load<PFNGLGETSTRINGPROC>("glGetString");
        const auto* renderer = getString != nullptr ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
        return renderer != nullptr && host::isSoftwareRendererName(renderer);
    }

    // The cast is unchecked: `Function` has to be the type of the function called `name`. proc_ is
    // null after an early failure, so outside the constructor callers check current() first.
    template <typename Function>
    Function load(const char* name) const {
        return reinterpret_cast<Function>(proc_(name));
    }

private:
    // Asks the display's EGL device for its software marker, then falls back to Mesa's driver
    // name. False means only that neither told of a software renderer; software() looks further
    // once a context is current.
    bool displayIsSoftware(PFNEGLQUERYSTRINGPROC queryString) const {
        const auto displayAttribute = load<PFNEGLQUERYDISPLAYATTRIBEXTPROC>("eglQueryDisplayAttribEXT");
        const auto deviceString = load<PFNEGLQUERYDEVICESTRINGEXTPROC>("eglQueryDeviceStringEXT");
        if (displayAttribute && deviceString) {
            EGLAttrib device = 0;
            if (displayAttribute(display_, EGL_DEVICE_EXT, &device) && device != 0 &&
                contains(deviceString(reinterpret_cast<EGLDeviceEXT>(device), EGL_EXTENSIONS),
                         "EGL_MESA_device_software")) {
                return true;
            }
        }
        const auto driverName = load<PFNEGLGETDISPLAYDRIVERNAMEPROC>("eglGetDisplayDriverName");
        if (driverName && contains(queryString(display_, EGL_EXTENSIONS), "EGL_MESA_query_driver")) {
            const char* name = driverName(display_);
            return name != nullptr && std::strcmp(name, "swrast") == 0;
        }
        return false;
    }

    PFNEGLGETPROCADDRESSPROC proc_ = nullptr;
    PFNEGLMAKECURRENTPROC makeCurrent_ = nullptr;
    PFNEGLDESTROYCONTEXTPROC destroyContext_ = nullptr;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    bool current_ = false;
    bool software_ = false;
};

struct GlCompute {
    PFNGLCREATESHADERPROC createShader;
    PFNGLSHADERSOURCEPROC shaderSource;
    PFNGLCOMPILESHADERPROC compileShader;
    PFNGLGETSHADERIVPROC getShaderiv;
    PFNGLDELETESHADERPROC deleteShader;
    PFNGLCREATEPROGRAMPROC createProgram;
    PFNGLATTACHSHADERPROC attachShader;
    PFNGLLINKPROGRAMPROC linkProgram;
    PFNGLGETPROGRAMIVPROC getProgramiv;
    PFNGLUSEPROGRAMPROC useProgram;
    PFNGLDELETEPROGRAMPROC deleteProgram;
    PFNGLGENBUFFERSPROC genBuffers;
    PFNGLBINDBUFFERPROC bindBuffer;
    PFNGLBUFFERDATAPROC bufferData;
    PFNGLBINDBUFFERBASEPROC bindBufferBase;
    PFNGLDELETEBUFFERSPROC deleteBuffers;
    PFNGLDISPATCHCOMPUTEPROC dispatchCompute;
    PFNGLMEMORYBARRIERPROC memoryBarrier;
    PFNGLFINISHPROC finish;
    PFNGLGETERRORPROC getError;

    // Leaves an entry null when the lookup finds nothing, so complete() has to hold before any
    // other member is used.
    explicit GlCompute(const EglSession& session)
        : createShader(session.load<PFNGLCREATESHADERPROC>("glCreateShader")),
          shaderSource(session.load<PFNGLSHADERSOURCEPROC>("glShaderSource")),
          compileShader(session.load<PFNGLCOMPILESHADERPROC>("glCompileShader")),
          getShaderiv(session.load<PFNGLGETSHADERIVPROC>("glGetShaderiv")),
          deleteShader(session.load<PFNGLDELETESHADERPROC>("glDeleteShader")),
          createProgram(session.load<PFNGLCREATEPROGRAMPROC>("glCreateProgram")),
          attachShader(session.load<PFNGLATTACHSHADERPROC>("glAttachShader")),
          linkProgram(session.load<PFNGLLINKPROGRAMPROC>("glLinkProgram")),
          getProgramiv(session.load<PFNGLGETPROGRAMIVPROC>("glGetProgramiv")),
          useProgram(session.load<PFNGLUSEPROGRAMPROC>("glUseProgram")),
          deleteProgram(session.load<PFNGLDELETEPROGRAMPROC>("glDeleteProgram")),
          genBuffers(session.load<PFNGLGENBUFFERSPROC>("glGenBuffers")),
          bindBuffer(session.load<PFNGLBINDBUFFERPROC>("glBindBuffer")),
          bufferData(session.load<PFNGLBUFFERDATAPROC>("glBufferData")),
          bindBufferBase(session.load<PFNGLBINDBUFFERBASEPROC>("glBindBufferBase")),
          deleteBuffers(session.load<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers")),
          dispatchCompute(session.load<PFNGLDISPATCHCOMPUTEPROC>("glDispatchCompute")),
          memoryBarrier(session.load<PFNGLMEMORYBARRIERPROC>("glMemoryBarrier")),
          finish(session.load<PFNGLFINISHPROC>("glFinish")),
          getError(session.load<PFNGLGETERRORPROC>("glGetError")) {}

    bool complete() const {
        return createShader && shaderSource && compileShader && getShaderiv && deleteShader && createProgram &&
               attachShader && linkProgram && getProgramiv && useProgram && deleteProgram && genBuffers && bindBuffer &&
               bufferData && bindBufferBase && deleteBuffers && dispatchCompute && memoryBarrier && finish && getError;
    }

    // The linked program, or 0.
    GLuint buildProgram() const {
        const GLuint shader = createShader(GL_COMPUTE_SHADER);
        if (shader == 0) return 0;
        shaderSource(shader, 1, &kShaderSource, nullptr);
        compileShader(shader);
        GLint compiled = GL_FALSE;
        getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        GLuint program = 0;
        if (compiled == GL_TRUE) {
            program = createProgram();
            attachShader(program, shader);
            linkProgram(program);
            // Stays false if createProgram returned 0, since the failed query writes nothing;
            // deleteProgram ignores a 0, and the caller gets 0 back.
            GLint linked = GL_FALSE;
            getProgramiv(program, GL_LINK_STATUS, &linked);
            if (linked != GL_TRUE) {
                deleteProgram(program);
                program = 0;
            }
        }
        // An attached shader is only flagged here and goes when its program is deleted.
        deleteShader(shader);
        return program;
    }

    // One dispatch over the whole buffer, waited for; false when the driver reports an error.
    bool dispatch() const {
        dispatchCompute(kThreads / kGroupSize, 1, 1);
        memoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
        // Blocks until the GPU has finished; without it the caller's clock would measure little
        // more than the time to queue the work.
        finish();
        return getError() == GL_NO_ERROR;
    }
};

}  // namespace

std::optional<std::vector<double>> timeComputeDispatches(RendererPolicy policy,
                                                         const std::function<double()>& monotonicSeconds) {
    EglSession session(true, policy == RendererPolicy::allowSoftware);
    if (!session.current()) return std::nullopt;
    // The constructor turns away displays it recognises as software; this also catches one that
    // only the renderer name gives away.
    if (policy == RendererPolicy::hardwareOnly && session.software()) return std::nullopt;
    const GlCompute gl(session);
    if (!gl.complete()) return std::nullopt;
    // glGetError returns one recorded error per call, so older ones are drained first and the
    // buffer check below sees only its own.
    while (gl.getError() != GL_NO_ERROR) {}
    const GLuint program = gl.buildProgram();
    if (program == 0) return std::nullopt;
    gl.useProgram(program);

    const std::vector<float> zeros(kThreads, 0.0f);
    GLuint buffer = 0;
    gl.genBuffers(1, &buffer);
    gl.bindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
    gl.bufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(zeros.size() * sizeof(float)), zeros.data(),
                  GL_DYNAMIC_COPY);
    // Remains absent if the buffer could not be allocated, while the deletions below still run.
    std::optional<std::vector<double>> seconds;
    if (gl.getError() == GL_NO_ERROR) {
        gl.bindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, buffer);
        for (int i = 0; i < kWarmUpDispatches; ++i) gl.dispatch();
        // From here the result is present, though empty if every timed dispatch fails.
        seconds.emplace();
        for (int i = 0; i < kTimedDispatches; ++i) {
            const double start = monotonicSeconds();
            // A failed dispatch adds no sample. The condition runs the dispatch to its end before
            // the second clock reading.
            if (gl.dispatch()) seconds->push_back(monotonicSeconds() - start);
        }
    }
    // Runs before `session` is destroyed, as deleting needs the current context.
    gl.deleteBuffers(1, &buffer);
    gl.deleteProgram(program);
    return seconds;
}

std::optional<std::string> hardwareRendererName() {
    EglSession session(false, false);
    if (!session.current() || session.software()) return std::nullopt;
    const auto getString = session.load<PFNGLGETSTRINGPROC>("glGetString");
    const char* renderer = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    if (renderer == nullptr) return std::nullopt;
    // Copied because the driver's string need not outlive the context, which goes with `session`.
    return std::string(renderer);
}

}  // namespace tolvane::benchmark
