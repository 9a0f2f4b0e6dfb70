#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <memory>
#include <vector>

#include "app/platform/sdl/SdlControllers.h"

namespace tolvane::app::input {

// The game controllers connected now, as the pages list them. The list is a snapshot taken at its first query: it
// changes only when its owner refreshes it, or, while `following` is on, when a controller connects or disconnects.
// SDL is started with that first query, so a run that never looks at controllers never starts it. Each owner that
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
    // Over SDL, started with the first query.
    explicit ControllerMonitor(QObject* parent = nullptr);
    ~ControllerMonitor() override;

    QVariantList controllers() const;
    int count() const { return static_cast<int>(snapshot().size()); }
    QString connectedText() const;
    bool following() const { return following_; }
    void setFollowing(bool follow);

    // Reads the connected controllers again.
    Q_INVOKABLE void refresh();
    // The same, only once the list has been read: a list nobody has read yet is read fresh at its first query.
    void refreshWhenRead();

signals:
    void controllersChanged();
    void followingChanged();

private:
    // Starts SDL and takes the first snapshot, once.
    platform::sdl::SdlControllers& sdl() const;
    void read() const;
    const std::vector<platform::sdl::ConnectedController>& snapshot() const;

    // Both filled by the first query, which a const read may be.
    mutable std::unique_ptr<platform::sdl::SdlControllers> sdl_;
    mutable std::vector<platform::sdl::ConnectedController> controllers_;
    bool following_ = false;
    // SDL finds the machine's devices only when pumped: while following, it is pumped now and then.
    QTimer pump_;
};

}  // namespace tolvane::app::input
