/*
 * Builds the command line for a Windows program and gives it to the starter in `services`, either
 * through the hosted launcher or through plain Wine. Both ways share one argument layout and
 * return the starter's result unchanged.
 */
#include "app/crossover/WindowsProgram.h"

namespace tolvane::app::CrossOverEngine {

namespace {

// The program goes first because Wine runs its first argument: "game.exe" with "-w" becomes
// {"game.exe", "-w"}. Each argument stays an element of its own.
std::vector<std::string> programThenArguments(const std::string& executable,
                                              const std::vector<std::string>& arguments) {
    std::vector<std::string> all{executable};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

}  // namespace

platform::SpawnResult startInBottle(const std::string& executable, const std::vector<std::string>& arguments,
                                    int outputDescriptor, const LaunchServices& services) {
    return services.starter->start({services.hostedWine().string(), programThenArguments(executable, arguments),
                                    services.environment(), outputDescriptor});
}

platform::SpawnResult startWithPlainWine(const std::filesystem::path& prefix, const std::string& executable,
                                         const std::vector<std::string>& arguments, int outputDescriptor,
                                         const LaunchServices& services) {
    // Only the starter is taken from `services`; the hosted launcher and its environment belong to
    // the CrossOver bottle and are not used for this prefix.
    return services.starter->start(
        {"wine", programThenArguments(executable, arguments), plainWineEnvironment(prefix), outputDescriptor});
}

}  // namespace tolvane::app::CrossOverEngine
