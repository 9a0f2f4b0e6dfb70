#pragma once

namespace tolvane::app::platform {

// Starts reading the machine's font database (the font configuration and every installed family) on a pool thread,
// so the window's first text does not wait for it on the GUI thread while the store and the window's types are made
// meanwhile. The GUI application object must exist; a text that asks for a font before the reading is done waits for
// it, as it would have read it itself.
void startReadingFontDatabase();

}  // namespace tolvane::app::platform
