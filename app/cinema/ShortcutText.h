#pragma once

// The quick menu's global shortcut as every text names it.
namespace tolvane::app::cinema {

inline constexpr const char* kQuickMenuShortcut = "Ctrl+Alt+S";

}  // namespace tolvane::app::cinema
