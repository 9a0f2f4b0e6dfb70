#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvane::app::CrossOverEngine {

// A window that holds a launch up until the user answers it: Steam's cloud and offline prompts, sign-in and
// activation prompts, disc checks, the Rockstar launcher.
struct StallDialog {
    std::string title;  // what kind of dialog it is
    std::string hint;   // what the user should do

    bool operator==(const StallDialog&) const = default;
};

// The first window title (in the order given) that names a known blocking dialog, tested against the known
// dialogs in their fixed order without regard to case.
std::optional<StallDialog> detectStallDialog(const std::vector<std::string>& windowTitles);

}  // namespace tolvane::app::CrossOverEngine
