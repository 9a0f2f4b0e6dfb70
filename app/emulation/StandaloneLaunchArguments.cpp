/*
 * Builds the command line that opens a game in a standalone emulator, chosen by system key in any
 * case.
 */
#include "app/emulation/StandaloneLaunchArguments.h"

namespace tolvane::app::emulation {

QStringList standaloneLaunchArguments(const QString& systemKey, const QString& romPath) {
    const QString key = systemKey.toLower();
    // The path is a list element of its own, so spaces need no quoting, and it must directly
    // follow the option that takes it.
    if (key == QLatin1String("wiiu")) return {QStringLiteral("-g"), romPath, QStringLiteral("-f")};
    if (key == QLatin1String("switch") || key == QLatin1String("ps4") || key == QLatin1String("xbox360")) {
        return {QStringLiteral("--fullscreen"), romPath};
    }
    if (key == QLatin1String("ps3")) return {QStringLiteral("--no-gui"), romPath};
    if (key == QLatin1String("psvita")) return {QStringLiteral("--fullscreen"), QStringLiteral("-r"), romPath};
    if (key == QLatin1String("xbox")) return {QStringLiteral("-full-screen"), QStringLiteral("-dvd_path"), romPath};
    // Any other key, even an empty one, passes the path alone.
    return {romPath};
}

}  // namespace tolvane::app::emulation
