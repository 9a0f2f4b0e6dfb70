#pragma once

#include <QObject>

namespace tolvane::app {

// The change counter of the offline verdicts: pages that show a verdict read `version` in their bindings and so
// redraw when the offline catalogue has learned new ones. Starts at 0 with every run; never stored.
class OfflineStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int version READ version NOTIFY versionChanged)

public:
    static OfflineStore& shared();

    using QObject::QObject;

    int version() const { return version_; }
    // GUI thread only; the offline catalogue calls it after it added or replaced verdicts.
    void bump() {
        ++version_;
        emit versionChanged();
    }

signals:
    void versionChanged();

private:
    int version_ = 0;
};

}  // namespace tolvane::app
