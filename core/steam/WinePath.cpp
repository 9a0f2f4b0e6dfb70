#include "core/steam/WinePath.h"

#include <algorithm>

#include "core/paths/DriveCPath.h"
#include "core/steam/TextVdf.h"
#include "core/text/AsciiCase.h"

namespace tolvane::steam {
namespace {

std::string_view trimSlashes(std::string_view text, bool leading, bool trailing) {
    while (leading && text.starts_with('/')) text.remove_prefix(1);
    while (trailing && text.ends_with('/')) text.remove_suffix(1);
    return text;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The path's components rejoined after resolving "." and "..".
std::string resolveDots(std::string_view path) {
    std::string out;
    for (const std::string& component : paths::resolvedComponents(path)) {
        if (!out.empty()) out.push_back('/');
        out.append(component);
    }
    return out;
}

}  // namespace

std::string joinClean(std::string_view a, std::string_view b) {
    a = trimSlashes(a, false, true);
    b = trimSlashes(b, true, false);
    if (b.empty()) return a.empty() ? std::string("/") : std::string(a);
    if (a.empty()) return "/" + std::string(b);
    std::string out(a);
    out.push_back('/');
    out.append(b);
    return out;
}

std::optional<std::string> translateWinePath(std::string_view windowsPath, std::string_view bottlePath) {
    std::string path(trimVdfSpace(windowsPath, LineBreaks::LineFeed));
    if (path.empty()) return std::nullopt;
    std::replace(path.begin(), path.end(), '\\', '/');

    if (path.front() == '/') return joinClean("", resolveDots(path));
    // Only a letter names a drive: "1:\x" or "é:" is a relative name, not a drive.
    if (path.size() < 2 || path[1] != ':' || !isAsciiLetter(path[0])) return std::nullopt;

    const char drive = text::asciiLower(path[0]);
    const std::string rest = resolveDots(std::string_view(path).substr(2));
    const std::string_view bottle = trimSlashes(bottlePath, false, true);

    if (drive == 'c') return joinClean(std::string(bottle) + "/drive_c", rest);
    if (drive == 'z') return joinClean("", rest);
    return joinClean(std::string(bottle) + "/dosdevices/" + drive + ":", rest);
}

}  // namespace tolvane::steam
