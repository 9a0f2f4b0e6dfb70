/*
 * Translates paths between the Windows view inside a Wine bottle and the host's file system, by
 * text in one direction and with the file system's help in the other. translateWinePath picks a
 * host root from the drive letter and hangs the dot-free rest below it with joinClean. windowsPath
 * compares the host path with drive_c, first as written and then with links resolved, before it
 * settles for Z:.
 */
#include "core/steam/WinePath.h"

#include <algorithm>
#include <system_error>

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
    // "/a/" and "/b" give "/a/b", while an empty `a` gives the absolute "/b"; the translation
    // relies on that for the host's root.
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
    // From here on there is one separator to handle, so mixed spellings such as C:\a/b need no
    // case of their own.
    std::replace(path.begin(), path.end(), '\\', '/');

    if (path.front() == '/') return joinClean("", resolveDots(path));
    // Only a letter names a drive: "1:\x" or "é:" is a relative name, not a drive.
    if (path.size() < 2 || path[1] != ':' || !isAsciiLetter(path[0])) return std::nullopt;

    const char drive = text::asciiLower(path[0]);
    const std::string rest = resolveDots(std::string_view(path).substr(2));
    const std::string_view bottle = trimSlashes(bottlePath, false, true);

    // With the bottle "/b/", C:\x\..\y becomes "/b/drive_c/y". The dots are gone before the join,
    // so they cannot eat into "drive_c".
    if (drive == 'c') return joinClean(std::string(bottle) + "/drive_c", rest);
    if (drive == 'z') return joinClean("", rest);
    // The letter was lowered above, so D:\x and d:\x both lead to "/b/dosdevices/d:/x".
    return joinClean(std::string(bottle) + "/dosdevices/" + drive + ":", rest);
}

namespace {

// The path's text after `base` when it is `base` itself or lies below it.
std::optional<std::string> below(const std::string& path, const std::string& base) {
    if (path == base) return std::string();
    // The slash test keeps "/b/drive_c2" from counting as a path below "/b/drive_c". The rest that
    // is returned begins with that slash.
    if (path.size() > base.size() && path.starts_with(base) && path[base.size()] == '/') {
        return path.substr(base.size());
    }
    return std::nullopt;
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string withBackslashes(std::string drive, std::string rest) {
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return drive + rest;
}

}  // namespace

std::string windowsPath(const std::filesystem::path& hostPath, const std::filesystem::path& driveC) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(hostPath, error);
    const std::string written = withoutTrailingSlash((error ? hostPath : absolute).lexically_normal().string());
    const std::string driveWritten = withoutTrailingSlash(driveC.lexically_normal().string());
    // The written form goes first, so a link inside drive_c keeps its own name even when its
    // target lies elsewhere.
    if (const auto rest = below(written, driveWritten)) return withBackslashes("C:", *rest);
    std::error_code hostError;
    std::error_code driveError;
    const std::string resolved = withoutTrailingSlash(std::filesystem::weakly_canonical(hostPath, hostError).string());
    const std::string driveResolved =
        withoutTrailingSlash(std::filesystem::weakly_canonical(driveC, driveError).string());
    // If either path could not be resolved the comparison would mean nothing, so the path falls
    // through to Z:, as written and not resolved.
    if (!hostError && !driveError) {
        if (const auto rest = below(resolved, driveResolved)) return withBackslashes("C:", *rest);
    }
    return withBackslashes("Z:", written);
}

}  // namespace tolvane::steam
