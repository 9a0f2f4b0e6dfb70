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
    QString engineLabel;  // "CrossOver" or "Tolvane Bottle": where it was found

    friend bool operator==(const WindowsProgram& a, const WindowsProgram& b) { return a.id == b.id; }
};

std::size_t qHash(const WindowsProgram& program, std::size_t seed = 0) noexcept;

}  // namespace tolvane::app
