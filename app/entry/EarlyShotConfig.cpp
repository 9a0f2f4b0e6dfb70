#include "app/entry/EarlyShotConfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

// Qt's libraries look for the user's logging configuration while they are loaded, before main() runs, in the
// configuration folder of the environment. A screenshot run reads and writes nothing under the user's home, and its
// private home exists only once main() has made it. So a screenshot run starts again at once, before any library has
// started, with a configuration folder of its own: an empty one under the temporary folder, which main() removes as
// soon as the libraries are loaded, giving the variable back its own value. Only the program's own executable can run
// code this early (the ELF pre-init functions run before every library's initialiser), and then the C library does not
// even know the environment yet: the variables are read from the given list, and the new list goes to the new start.
namespace {

constexpr const char* kEarlyVariable = "TOLVANE_EARLY_CONFIG_HOME";
constexpr const char* kGivenVariable = "TOLVANE_GIVEN_CONFIG_HOME";

// The value of `name` in the list `environment`, or null.
const char* valueIn(char** environment, const char* name) {
    const std::size_t length = std::strlen(name);
    for (char** entry = environment; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return *entry + length + 1;
    }
    return nullptr;
}

char earlyFolder[4096] = {};
char earlyEntry[4200] = {};
char markerEntry[4200] = {};
char givenEntry[4200] = {};

void startShotRunWithEmptyConfigFolder(int, char** arguments, char** environment) {
    const char* shots = valueIn(environment, "TOLVANE_RENDER_SHOTS");
    if (shots == nullptr || *shots == '\0' || valueIn(environment, kEarlyVariable) != nullptr) return;
    const char* temporary = valueIn(environment, "TMPDIR");
    if (temporary == nullptr || *temporary == '\0') temporary = "/tmp";
    const int length = std::snprintf(earlyFolder, sizeof earlyFolder, "%s/tolvane-shots-config-XXXXXX", temporary);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof earlyFolder || ::mkdtemp(earlyFolder) == nullptr)
        return;
    const char* given = valueIn(environment, "XDG_CONFIG_HOME");
    std::size_t count = 0;
    while (environment[count] != nullptr) ++count;
    char** started = static_cast<char**>(std::calloc(count + 4, sizeof(char*)));
    if (started == nullptr) {
        ::rmdir(earlyFolder);
        return;
    }
    std::size_t at = 0;
    for (std::size_t index = 0; index < count; ++index) {
        if (std::strncmp(environment[index], "XDG_CONFIG_HOME=", 16) != 0) started[at++] = environment[index];
    }
    std::snprintf(earlyEntry, sizeof earlyEntry, "XDG_CONFIG_HOME=%s", earlyFolder);
    std::snprintf(markerEntry, sizeof markerEntry, "%s=%s", kEarlyVariable, earlyFolder);
    started[at++] = earlyEntry;
    started[at++] = markerEntry;
    if (given != nullptr && std::snprintf(givenEntry, sizeof givenEntry, "%s=%s", kGivenVariable, given) > 0)
        started[at++] = givenEntry;
    ::execve("/proc/self/exe", arguments, started);
    // Not started again: the run goes on as it is.
    ::rmdir(earlyFolder);
    std::free(started);
}

#if defined(__ELF__) && defined(__linux__)
[[gnu::section(".preinit_array"), gnu::used]] void (*const earlyShotConfig)(int, char**,
                                                                            char**) = startShotRunWithEmptyConfigFolder;
#endif

}  // namespace

namespace tolvane::app {

void removeEarlyShotConfigFolder() {
    const char* early = std::getenv(kEarlyVariable);
    if (early == nullptr) return;
    ::rmdir(early);
    if (const char* given = std::getenv(kGivenVariable)) {
        ::setenv("XDG_CONFIG_HOME", given, 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    ::unsetenv(kEarlyVariable);
    ::unsetenv(kGivenVariable);
}

}  // namespace tolvane::app
