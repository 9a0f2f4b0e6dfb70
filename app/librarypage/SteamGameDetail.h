#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>

#include "app/library/GameQueries.h"
#include "app/library/SteamGame.h"
#include "app/librarypage/SteamGameInspector.h"

namespace tolvane::app {

class AppModel;
class SteamAccountData;
class SteamLibrary;

namespace launch {
class PlaytimeTracker;
}

// The detail modal's model for one Steam application id: the hero's pills, title and subtitle, the action row,
// the play modes, achievements, information rows and notes. The page names the title it shows with show() and
// drops it with clear(); everything else is derived from its inputs whenever one of them publishes.
class SteamGameDetail : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY changed)

public:
    using OfflineNotes = SteamGameInspector::OfflineNotes;

    // What the modal reads, and the one operation it runs itself.
    struct Inputs {
        SteamLibrary& library;
        AppModel& appModel;
        SteamAccountData& account;
        launch::PlaytimeTracker& playtime;
        GameQueries queries;
        std::function<void(const SteamGame&)> revealGameFolder;
    };

    SteamGameDetail(Inputs inputs, OfflineNotes notes, QObject* parent = nullptr);

    bool shown() const { return appID_.has_value(); }
    // {appID, title, artKey, subtitle, review: {label, tint} or null, metacriticText, playtimeText, primaryAction
    // ("stop", "play", "install" or empty), showsFolder, saved, coopSupported, pills, achievements or null, facts,
    // compatibilityNote, offlineNote}
    QVariantMap facts() const { return facts_; }

    // The catalogue title to show; a number outside the 32-bit unsigned range is ignored.
    Q_INVOKABLE void show(const QVariant& appID, const QString& title);
    Q_INVOKABLE void clear();

    // The installed game's folder in the file manager. (The row's other buttons are the store's own operations.)
    Q_INVOKABLE void revealFolder();

signals:
    void changed();

private:
    void refresh();
    // The first Steam game of the bottle with the id.
    const SteamGame* installedGame() const;

    Inputs inputs_;
    OfflineNotes offlineNotes_;
    std::optional<std::uint32_t> appID_;
    QString title_;
    QVariantMap facts_;
};

}  // namespace tolvane::app
