#pragma once

#include <QObject>

namespace tolvane::app::statefiles {

// Tells that a file was set aside (statefiles::takeSetAside has more to give), from whichever thread set it aside;
// connect with a queued connection to show it.
class SetAsideNotices : public QObject {
    Q_OBJECT
public:
    static SetAsideNotices& shared();

signals:
    void fileSetAside();
};

}  // namespace tolvane::app::statefiles
