#pragma once

#include <QImage>

#include <filesystem>

namespace tolvane::app::artwork {

// The icon the desktop shows for a program of this system: the Icon of the desktop entry itself when the target
// is a ".desktop" launcher, else of the first entry in the applications folders (the user's first) that starts
// the target. Looked up in the icon folders as the desktop does for a picture of `size` pixels; a scalable icon
// is drawn at that size. A null image when no entry, icon or readable picture is found.
QImage applicationIcon(const std::filesystem::path& target, int size);

}  // namespace tolvane::app::artwork
