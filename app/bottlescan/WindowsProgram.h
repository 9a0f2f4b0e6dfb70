#pragma once

#include <QString>

#include <cstddef>

namespace tolvane::app {

// A standalone Windows program found in a bottle. Its identity is its full path.
struct WindowsProgram {
    QString id;           // the executable's full path
    QString name;         // file name without extension, case as on disk
    QString folder;       // name of the folder holding it
    QString path;         // the executable's full path (as `id`)
    QString engineLabel;  // "CrossOver", "Tolvane Bottle" or "Wine": where it was found
    // The Wine bottle it was found in, by the name the bottles tool lists it under; empty in CrossOver's bottle.
    // The program starts, stops and keeps its saves there, whichever bottle holds Steam.
    QString bottle = {};

    friend bool operator==(const WindowsProgram& a, const WindowsProgram& b) { return a.id == b.id; }
};

std::size_t qHash(const WindowsProgram& program, std::size_t seed = 0) noexcept;

}  // namespace tolvane::app
