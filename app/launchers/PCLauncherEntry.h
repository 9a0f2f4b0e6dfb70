#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace tolvane::app {

// One PC store launcher the hub knows.
struct PCLauncherEntry {
    QString id;    // stable lower-case key, also the identity
    QString name;  // display name, used in the activity log
    QString subtitle;
    QString symbol;                      // the symbol image shown for the launcher
    QString downloadURLString;           // the vendor's page from which the launcher is downloaded
    QStringList nativeAppCandidates;     // where a native build may be installed, preferred first; "~" is home
    QStringList bottleExeRelativePaths;  // its Windows executable relative to a bottle's drive_c, preferred first
    bool prefersCrossOverOpenSteam = false;

    friend bool operator==(const PCLauncherEntry&, const PCLauncherEntry&) = default;
};

std::size_t qHash(const PCLauncherEntry& entry, std::size_t seed = 0) noexcept;

// What a scan found of one launcher. Its identity is the entry's id.
struct PCLauncherStatus {
    PCLauncherEntry entry;
    std::optional<QString> nativeAppPath{};  // the native application found
    std::optional<QString> bottleExePath{};  // the Windows executable found in a CrossOver bottle
    std::optional<QString> bottleName{};     // that bottle; present exactly when bottleExePath is

    const QString& id() const { return entry.id; }
    bool isInstalled() const { return nativeAppPath || bottleExePath; }
    // The native application's name with the platform ("Heroic (Linux)"), else "CrossOver · <bottle>", else
    // "Download Installer".
    QString installNote() const;

    friend bool operator==(const PCLauncherStatus&, const PCLauncherStatus&) = default;
};

std::size_t qHash(const PCLauncherStatus& status, std::size_t seed = 0) noexcept;

}  // namespace tolvane::app
