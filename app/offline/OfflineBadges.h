#pragma once

#include <QObject>
#include <QVariantMap>

namespace tolvane::app {

class OfflineCatalog;
class OfflineStore;

// What an offline badge shows for a game, for the views: they read `version` in their binding so that the badge
// redraws when the catalogue learns verdicts.
class OfflineBadges : public QObject {
    Q_OBJECT
    Q_PROPERTY(int version READ version NOTIFY versionChanged)

public:
    static OfflineBadges& shared();

    OfflineBadges(OfflineCatalog& catalog, OfflineStore& store, QObject* parent = nullptr);

    int version() const;
    // {symbol, label, tone ("green", "orange" or "secondary"), help (the entry's note, or empty)}; a game without
    // an entry, or an id outside the 32-bit range, reads as unknown.
    Q_INVOKABLE QVariantMap badge(double appID) const;

signals:
    void versionChanged();

private:
    OfflineCatalog& catalog_;
    OfflineStore& store_;
};

}  // namespace tolvane::app
