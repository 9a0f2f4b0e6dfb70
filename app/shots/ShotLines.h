#pragma once

#include <QString>

#include <cstdio>

namespace tolvane::app::shots {

// The lines a screenshot run writes to standard output, one per shot and one at the end. Every name and message in
// them is plain text: a control character (a line feed in a folder name, an escape sequence) becomes a '?', so each
// report stays one line that a script can read.
class ShotLines {
public:
    explicit ShotLines(std::FILE* out) : out_(out) {}

    // "SHOT_SAVED: <name> (<width>x<height>)".
    void saved(const QString& name, int pixelWidth, int pixelHeight);
    // "SHOT_RENDERER_WARN: bitmap allocation failed for <name>".
    void bitmapFailed(const QString& name);
    // "SHOT_RENDERER_WARN: failed to encode PNG for <name>".
    void encodeFailed(const QString& name);
    // "SHOT_RENDERER_ERROR: <name>: <description>".
    void writeFailed(const QString& name, const QString& description);
    // "SHOT_RENDERER_DONE: <folder as passed>".
    void done(const QString& folder);

    // The text with every control character replaced.
    static QString plain(const QString& text);

private:
    void print(const QString& line);

    std::FILE* out_;
};

}  // namespace tolvane::app::shots
