#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/library/GameQueries.h"
#include "app/library/InspectorState.h"
#include "app/library/SteamGame.h"
#include "core/catalogue/PerGameOverride.h"

namespace tolvane::app {

class AppModel;
class BottleSwitches;
class EngineBottles;
class SteamAccountData;
class SteamLibrary;

namespace launch {
class PlaytimeTracker;
}
namespace optimize {
class OptimizerModel;
}

// The library inspector of the Steam library's selected game: its identity and play time, the one main action and
// the more menu, the engine route, the Steam Cloud state and notes, the info card, the per-game override editor
// and the profile diff. Every value follows its inputs as they publish; every action is a store or optimizer
// operation. It keeps nothing but what it last derived.
class SteamGameInspector : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasGame READ hasGame NOTIFY changed)
    Q_PROPERTY(QVariantMap game READ gameFacts NOTIFY changed)
    Q_PROPERTY(QVariantMap actions READ actions NOTIFY changed)
    Q_PROPERTY(QVariantMap route READ route NOTIFY changed)
    Q_PROPERTY(QVariantMap notes READ notes NOTIFY changed)
    Q_PROPERTY(QVariantMap infoCard READ infoCard NOTIFY changed)
    Q_PROPERTY(QVariantMap overrides READ overrides NOTIFY changed)
    Q_PROPERTY(QVariantMap profileDiff READ profileDiff NOTIFY changed)

public:
    // A game's offline note, when one is known.
    using OfflineNotes = std::function<std::optional<std::string>(std::uint32_t appID)>;
    // The notes of the play path's verdict source: the measured exceptions.
    // The offline catalogue's notes (its measured exceptions included).
    static OfflineNotes catalogueNotes();

    // What the inspector reads, and the store's operations it runs.
    struct Inputs {
        SteamLibrary& library;
        AppModel& appModel;
        optimize::OptimizerModel& optimizer;
        BottleSwitches& bottleSwitches;
        EngineBottles& bottles;
        SteamAccountData& account;
        launch::PlaytimeTracker& playtime;
        GameQueries queries;
        // A rescan or refresh finished.
        GameQueries::Watch watchRefreshes;
        std::function<routing::Decision(const SteamGame& game)> routeDecision;
        std::function<catalogue::PerGameOverride(std::uint32_t appID)> gameOverride;
        // Stores the game's override (an empty one removes its entry) and persists the map.
        std::function<void(std::uint32_t appID, const catalogue::PerGameOverride& entry)> storeOverride;
        std::function<void(const SteamGame& game, bool optimizeFirst)> play;
        std::function<void(std::uint32_t appID)> openInSteamStore;
        std::function<void(const SteamGame& game)> revealGameFolder;
        std::function<void(const SteamGame& game)> revealGameSettingsFile;
        std::function<void(const QString& notice)> setBannerNotice;
    };

    explicit SteamGameInspector(Inputs inputs, OfflineNotes notes = catalogueNotes(), QObject* parent = nullptr);

    bool hasGame() const { return game_.has_value(); }
    const std::optional<SteamGame>& inspectedGame() const { return game_; }
    const library::InspectorState& state() const { return state_; }
    // {appID, name, artKey, idText, sizeText, playtimeText, twoWeekText}
    QVariantMap gameFacts() const { return gameFacts_; }
    // {action, downloadPercentText, downloadFraction (or null), downloadProgressText, optimizeOnPlay, menu}
    QVariantMap actions() const { return actions_; }
    // {engineChip, backendChip (or null), reason, detectedExecutable, cloudBadge}
    QVariantMap route() const { return route_; }
    // {shown, compatibilityNote, offlineNote, divider}
    QVariantMap notes() const { return notes_; }
    QVariantMap infoCard() const { return infoCard_; }
    // {customized, menus: [{menu, label, entries: [{value, title}], currentIndex}], fillScreen, launchArguments}
    QVariantMap overrides() const { return overrides_; }
    // {shown, rows: [{key, baselineValue, effectiveValue, isModified}]}
    QVariantMap profileDiff() const { return profileDiff_; }

    // A more-menu entry by its action name; a name the menu does not offer now is ignored. (Play and Stop are the
    // store's own operations, called by the view with `optimizeOnPlay`.)
    Q_INVOKABLE void runMenuAction(const QString& action);

    // The override editor. Each change reads the stored override afresh, sets one field, stores it (or removes
    // the game's entry once it is empty) and persists the map.
    // `menu` is "resolution", "upscaler", "qualityTier" or "refreshRate"; `value` one of its entries' values.
    Q_INVOKABLE void chooseOverride(const QString& menu, const QString& value);
    Q_INVOKABLE void setOverrideFillScreen(bool fillScreen);
    Q_INVOKABLE void setLaunchArguments(const QString& text);
    // Removes the game's whole override, the choices the editor does not show included.
    Q_INVOKABLE void resetOverrides();

signals:
    void changed();

private:
    void refresh();
    void restoreBackup();
    void editOverride(const std::function<catalogue::PerGameOverride(catalogue::PerGameOverride)>& change);

    Inputs inputs_;
    OfflineNotes offlineNotes_;
    std::optional<SteamGame> game_;
    library::InspectorState state_;
    QVariantMap gameFacts_;
    QVariantMap actions_;
    QVariantMap route_;
    QVariantMap notes_;
    QVariantMap infoCard_;
    QVariantMap overrides_;
    QVariantMap profileDiff_;
};

}  // namespace tolvane::app
