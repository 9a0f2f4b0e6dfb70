#pragma once

#include <QObject>
#include <memory>
#include <string>

class QSocketNotifier;

namespace tolvane::app::platform {

// A key combination taken for the whole desktop: its presses reach us whichever program has the focus. On X11
// a passive grab on the root window, on a connection of its own read from the event loop; NumLock and CapsLock
// do not matter. Released when destroyed.
class GlobalHotKey final : public QObject {
    Q_OBJECT
public:
    // Ctrl+Alt+S on the display (`displayName` empty: the DISPLAY of the environment). Absent when no X server
    // answers or another program holds the combination already.
    static std::unique_ptr<GlobalHotKey> grabCtrlAltS(const std::string& displayName = {});

    ~GlobalHotKey() override;

signals:
    void pressed();

private:
    struct Grab;
    explicit GlobalHotKey(std::unique_ptr<Grab> grab);
    void readEvents();

    std::unique_ptr<Grab> grab_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tolvane::app::platform
