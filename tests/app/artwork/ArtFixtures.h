#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/RunTool.h"

// Pictures made at test time for the artwork tests.
namespace tolvane::app::artwork::fixtures {

inline QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A picture of one colour, or with a band of another colour across its top quarter when `band` is valid.
inline QImage picture(int width, int height, QColor colour, QColor band = QColor()) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    if (band.isValid()) {
        for (int y = 0; y < height / 4; ++y) {
            for (int x = 0; x < width; ++x) image.setPixelColor(x, y, band);
        }
    }
    return image;
}

inline std::filesystem::path save(const QImage& image, const std::filesystem::path& file,
                                  const char* format = nullptr) {
    std::filesystem::create_directories(file.parent_path());
    image.save(text(file), format);
    return file;
}

// Grows a file to exactly `bytes` with zeros after its end (image readers ignore what follows the picture).
inline void padTo(const std::filesystem::path& file, std::uintmax_t bytes) {
    std::filesystem::resize_file(file, bytes);
}

// Builds "<name>.exe" in `folder` with mingw-w64 from a resource script whose files lie in `folder`; the path, or
// empty when the tools are missing or fail.
inline std::filesystem::path buildProgram(const std::filesystem::path& folder, const std::string& name,
                                          const std::string& resourceScript) {
    std::ofstream(folder / (name + ".rc")) << resourceScript;
    std::ofstream(folder / "main.c") << "int main(void) { return 0; }\n";
    if (tolvane::testing::runTool({"x86_64-w64-mingw32-windres", name + ".rc", "-O", "coff", "-o", name + ".res.o"},
                                  folder) != 0) {
        return {};
    }
    if (tolvane::testing::runTool({"x86_64-w64-mingw32-gcc", "-o", name + ".exe", "main.c", name + ".res.o"}, folder) !=
        0) {
        return {};
    }
    return folder / (name + ".exe");
}

}  // namespace tolvane::app::artwork::fixtures
