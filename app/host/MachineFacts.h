#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

#include "core/model/HostSnapshot.h"

namespace tolvane::app {

// What the store knows of this machine: the host probe's snapshot, whether the SteamOS virtual machine is
// installed and the free disk space (each rescan replaces them), and the game panel's size and refresh rate
// (measured on the GUI thread when a rescan starts). Lives on the GUI thread; each value is announced only when it
// really changed.
class MachineFacts : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString hostModel READ hostModel NOTIFY hostSnapshotChanged)
    Q_PROPERTY(bool steamOSVMInstalled READ steamOSVMInstalled NOTIFY steamOSVMInstalledChanged)
    Q_PROPERTY(QVariant freeDiskGB READ freeDiskGBValue NOTIFY freeDiskGBChanged)
    Q_PROPERTY(QString panelPixelResolution READ panelPixelResolution NOTIFY panelPixelResolutionChanged)
    Q_PROPERTY(int panelRefreshHz READ panelRefreshHz NOTIFY panelRefreshHzChanged)

public:
    using QObject::QObject;

    const model::HostSnapshot& hostSnapshot() const { return hostSnapshot_; }
    void setHostSnapshot(model::HostSnapshot host);
    QString hostModel() const { return QString::fromStdString(hostSnapshot_.model); }
    bool steamOSVMInstalled() const { return steamOSVMInstalled_; }
    void setSteamOSVMInstalled(bool installed);
    std::optional<double> freeDiskGB() const { return freeDiskGB_; }
    // Null while unknown.
    QVariant freeDiskGBValue() const { return freeDiskGB_ ? QVariant(*freeDiskGB_) : QVariant(); }
    void setFreeDiskGB(std::optional<double> gigabytes);
    // "<width>x<height>" of the screen the game plays on; "3456x2234" until measured.
    QString panelPixelResolution() const { return panelPixelResolution_; }
    void setPanelPixelResolution(const QString& resolution);
    // 120 until measured.
    int panelRefreshHz() const { return panelRefreshHz_; }
    void setPanelRefreshHz(int hertz);

signals:
    void hostSnapshotChanged();
    void steamOSVMInstalledChanged();
    void freeDiskGBChanged();
    void panelPixelResolutionChanged();
    void panelRefreshHzChanged();

private:
    model::HostSnapshot hostSnapshot_;
    bool steamOSVMInstalled_ = false;
    std::optional<double> freeDiskGB_;
    QString panelPixelResolution_ = QStringLiteral("3456x2234");
    int panelRefreshHz_ = 120;
};

}  // namespace tolvane::app
