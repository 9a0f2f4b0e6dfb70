// Where a Wine runtime and the Game Porting Toolkit are looked for, per platform.
#include <cstdlib>

#include "core/engine/WineEngine.h"

namespace tolvane::engine {

#if defined(__APPLE__)

namespace {
constexpr const char* kWhiskySupport = "~/Library/Application Support/com.isaacmarovitz.Whisky";
}  // namespace

std::vector<std::string> WineEngine::runtimeCandidates() {
    return {"~/Library/Application Support/Tolvane/Engines/wine", std::string(kWhiskySupport) + "/Libraries"};
}

std::vector<std::string> WineEngine::gptkCandidates() {
    return {"~/Library/Application Support/Tolvane/Engines/gptk", std::string(kWhiskySupport) + "/GPTK"};
}

#else

namespace {

// The application's data folder: $XDG_DATA_HOME/Tolvane, by default ~/.local/share/Tolvane.
std::string tolvaneDataFolder() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && *dataHome == '/') {
        return std::string(dataHome) + "/Tolvane";
    }
    return "~/.local/share/Tolvane";
}

}  // namespace

// An imported runtime first, then the distribution's Wine under /usr (bin/wine).
std::vector<std::string> WineEngine::runtimeCandidates() { return {tolvaneDataFolder() + "/Engines/wine", "/usr"}; }

// The Game Porting Toolkit exists only on macOS; an imported copy is the one place it could be.
std::vector<std::string> WineEngine::gptkCandidates() { return {tolvaneDataFolder() + "/Engines/gptk"}; }

#endif

}  // namespace tolvane::engine
