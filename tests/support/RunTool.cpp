/*
 * Starts a child process, waits for it to end and reduces the outcome to one int. The shorter
 * overload passes an empty path, which leaves standard output inherited.
 */
#include "tests/support/RunTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tolvane::testing {

int runTool(const std::vector<std::string>& arguments, const std::filesystem::path& directory) {
    return runTool(arguments, directory, std::filesystem::path());
}

int runTool(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
            const std::filesystem::path& output) {
    if (arguments.empty()) return -1;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order added, so the caller's working directory stays
    // unchanged and a relative `output` resolves against `directory`.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;

    int status = 0;
    // A child ended by a signal has no exit status, so it yields -1; exit(3) yields 3.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace tolvane::testing
