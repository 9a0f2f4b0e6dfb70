/*
 * Builds each report from a fixed prefix and cleaned text, and sends it through print, the one
 * place that writes to the stream.
 */
#include "app/shots/ShotLines.h"

#include <charconv>
#include <string>

namespace tolvane::app::shots {

namespace {

// The longest int, -2147483648, takes 11 characters, so 16 are enough. to_chars adds no
// terminating null, hence the length taken from result.ptr.
QString decimal(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

}  // namespace

QString ShotLines::plain(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        const char16_t unit = c.unicode();
        // Besides the ASCII controls this catches 0x80 to 0x9f and the Unicode line and paragraph
        // separators. "a\nb" becomes "a?b", so the length stays the same.
        if (unit < 0x20 || unit == 0x7f || (unit >= 0x80 && unit < 0xa0) || unit == 0x2028 || unit == 0x2029)
            c = QLatin1Char('?');
    }
    return result;
}

void ShotLines::saved(const QString& name, int pixelWidth, int pixelHeight) {
    print(QStringLiteral("SHOT_SAVED: ") + plain(name) + QStringLiteral(" (") + decimal(pixelWidth) + QLatin1Char('x') +
          decimal(pixelHeight) + QLatin1Char(')'));
}

void ShotLines::bitmapFailed(const QString& name) {
    print(QStringLiteral("SHOT_RENDERER_WARN: bitmap allocation failed for ") + plain(name));
}

void ShotLines::encodeFailed(const QString& name) {
    print(QStringLiteral("SHOT_RENDERER_WARN: failed to encode PNG for ") + plain(name));
}

void ShotLines::writeFailed(const QString& name, const QString& description) {
    print(QStringLiteral("SHOT_RENDERER_ERROR: ") + plain(name) + QStringLiteral(": ") + plain(description));
}

void ShotLines::done(const QString& folder) { print(QStringLiteral("SHOT_RENDERER_DONE: ") + plain(folder)); }

void ShotLines::print(const QString& line) {
    const std::string bytes = line.toStdString() + '\n';
    std::fwrite(bytes.data(), 1, bytes.size(), out_);
    // A piped stdout is block buffered; flushing lets a reader see each line as it is written.
    std::fflush(out_);
}

}  // namespace tolvane::app::shots
