#pragma once

#include <QObject>
#include <QVariantList>

#include <vector>

#include "app/launchers/PCLauncherEntry.h"

namespace tolvane::app {

// The PC store launchers and whether each is installed: the launcher scan's list at start, then each rescan's.
// A new list is announced only when it really differs. Lives on the GUI thread.
class PCLaunchers : public QObject {
    Q_OBJECT
    // One map a launcher: {id, name, subtitle, symbol, downloadURLString, isInstalled, installNote, nativeAppPath,
    // bottleExePath, bottleName}; the three paths and the bottle are absent when nothing was found.
    Q_PROPERTY(QVariantList launchers READ values NOTIFY launchersChanged)
    Q_PROPERTY(int count READ count NOTIFY launchersChanged)
    Q_PROPERTY(int installedCount READ installedCount NOTIFY launchersChanged)

public:
    using QObject::QObject;

    const std::vector<PCLauncherStatus>& launchers() const { return launchers_; }
    void setLaunchers(std::vector<PCLauncherStatus> launchers);
    QVariantList values() const;
    int count() const { return static_cast<int>(launchers_.size()); }
    int installedCount() const;

signals:
    void launchersChanged();

private:
    std::vector<PCLauncherStatus> launchers_;
};

}  // namespace tolvane::app
