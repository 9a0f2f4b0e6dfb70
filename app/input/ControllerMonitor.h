#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <memory>
#include <vector>

#include "app/platform/sdl/SdlControllers.h"

namespace tolvane::app::input {

// The game controllers connected now, as the pages list them. The list is a snapshot: it changes only when its
// owner refreshes it, or, while `following` is on, when a controller connects or disconnects. Each owner that
// shows controllers has its own (the store, the settings window). GUI thread.
class ControllerMonitor : public QObject {
    Q_OBJECT
    // One map a controller, in the platform's order: {name, category, slotNumber, batteryText, batterySymbol};
    // `category` is empty when it would repeat the name, `batteryText` and `batterySymbol` without a charge.
    Q_PROPERTY(QVariantList controllers READ controllers NOTIFY controllersChanged)
    Q_PROPERTY(int count READ count NOTIFY controllersChanged)
    // "<n> Connected", or "No Controllers".
    Q_PROPERTY(QString connectedText READ connectedText NOTIFY controllersChanged)
    // While on, each connection and disconnection refreshes the list (the page or window is shown).
    Q_PROPERTY(bool following READ following WRITE setFollowing NOTIFY followingChanged)

public:
    // Over SDL: the list is filled at once.
    explicit ControllerMonitor(QObject* parent = nullptr);
    ~ControllerMonitor() override;

    QVariantList controllers() const;
    int count() const { return static_cast<int>(controllers_.size()); }
    QString connectedText() const;
    bool following() const { return following_; }
    void setFollowing(bool follow);

    // Reads the connected controllers again.
    Q_INVOKABLE void refresh();

signals:
    void controllersChanged();
    void followingChanged();

private:
    std::unique_ptr<platform::sdl::SdlControllers> sdl_;
    std::vector<platform::sdl::ConnectedController> controllers_;
    bool following_ = false;
    // SDL finds the machine's devices only when pumped: while following, it is pumped now and then.
    QTimer pump_;
};

}  // namespace tolvane::app::input
