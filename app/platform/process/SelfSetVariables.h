#pragma once

#include <set>
#include <string>

// Variables the application sets in its own environment to steer the libraries it runs on (the scene graph, the
// event loops, the browser engine). They are meant for this process alone: the programs it starts get the user's
// environment without them.
namespace tolvane::app::platform {

// Sets the variable in this process's environment unless the user set it before (their choice stands), and
// remembers that it did. False when the user's value was kept.
bool setForThisProcessOnly(const char* name, const char* value);

// The names setForThisProcessOnly() set.
std::set<std::string> variablesSetForThisProcess();

// The browser engine refuses to start its sandbox as root and ends the whole program. Run as root, this switches
// the sandbox off before the engine starts (QTWEBENGINE_DISABLE_SANDBOX, unless the user chose a value); true
// when it did.
bool switchOffWebEngineSandboxAsRoot();

}  // namespace tolvane::app::platform
