#pragma once

#include <QColor>
#include <QString>

namespace tolvane::app::webgames {

// An entry's accent colour text as an opaque sRGB colour. Marks around the digits are dropped (anything that is
// not a letter or a digit at either end: "#2B1D5A", " 2B1D5A "), an optional 0x is skipped, and the longest run
// of hexadecimal digits is read as one number (the largest 64-bit value when it is longer); its low 24 bits are
// RRGGBB. No short form: "FFF" is 0x000FFF. Text that does not start with a digit reads as black.
QColor accentColour(const QString& text);

}  // namespace tolvane::app::webgames
