#pragma once

#include <filesystem>
#include <map>
#include <string>

// Every Wine process started in a CrossOver bottle runs one launcher with one environment. Both point into the
// runtime host mirror: "RuntimeHost" in the support folder reproduces CrossOver's tree with links back to
// CrossOver's own files, except the launcher's folder, which is a real folder ("Tolvane-Hosted Application")
// holding a real copy of CrossOver's Wine launcher; CrossOver's names for that folder link to it. When the
// mirror cannot be made, the launcher and the environment fall back to CrossOver's own tree.
namespace tolvane::app::CrossOverEngine {

using Path = std::filesystem::path;
using Environment = std::map<std::string, std::string>;

inline constexpr char kMirrorHostedFolder[] = "Tolvane-Hosted Application";

// CrossOver's own launcher: the "wine" of its launcher folder.
Path crossOverLauncher(const Path& crossOverRoot);
// The folder of the mirror that stands for CrossOver's tree.
Path mirrorCrossOverFolder(const Path& mirrorRoot);
Path mirrorLauncher(const Path& mirrorRoot);

// Builds or repairs the mirror of `crossOverRoot` under `mirrorRoot`. Links that point elsewhere are replaced,
// missing ones made; the launcher copy is replaced when missing, not executable or of another size; entries
// that vanished from CrossOver's tree are left. True when the mirror's launcher is an executable file at the
// end. Nothing is created when CrossOver's launcher is missing.
bool prepareRuntimeHost(const Path& crossOverRoot, const Path& mirrorRoot);
// The same for the configured CrossOver root and the support folder's mirror.
bool prepareTolvaneRuntimeHost();

// The launcher to run: the mirror's when the mirror is sound, else CrossOver's own.
Path hostedWine();

// The variables copied from our own environment when present: the locale and user basics, and what a Linux
// desktop needs to show Wine's windows and play its sound.
inline constexpr const char* kPassedVariables[] = {
    "PATH",    "USER",       "LOGNAME",         "LANG",           "LC_ALL", "TMPDIR", "SSH_AUTH_SOCK",
    "DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};

// The whole environment of a Wine process in the CrossOver bottle: the passed variables, HOME (the real
// user's home), CX_BOTTLE (the chosen bottle) and CX_ROOT (the mirror's CrossOver folder, or CrossOver's own
// root when the mirror cannot be made). Nothing else of ours is passed on.
Environment launchEnvironment();

// The whole environment of a program run by plain Wine in a prefix: the passed variables, HOME and WINEPREFIX.
Environment plainWineEnvironment(const Path& prefix);

}  // namespace tolvane::app::CrossOverEngine
