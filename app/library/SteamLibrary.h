#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/library/GamesModel.h"
#include "app/library/SteamGame.h"

namespace tolvane::app {

// The Steam games of the chosen bottle and the choices among them, held once: the pages, the application model,
// the optimizer and the store's operations all read this list. Two choices live here: the game the pages
// selected (`selectedGameID`) and the game the optimizer works on (`optimizerGame`, remembered across runs in
// the preferences). Lives on the GUI thread.
class SteamLibrary : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvane::app::GamesModel* games READ gamesModel CONSTANT)
    Q_PROPERTY(int gameCount READ gameCount NOTIFY gamesChanged)
    Q_PROPERTY(
        QVariant selectedGameID READ selectedGameIDValue WRITE setSelectedGameIDValue NOTIFY selectedGameIDChanged)
    Q_PROPERTY(bool hasSelectedGame READ hasSelectedGame NOTIFY selectedGameChanged)
    Q_PROPERTY(QString selectedGameName READ selectedGameName NOTIFY selectedGameChanged)
    Q_PROPERTY(bool selectedGamePlayable READ selectedGamePlayable NOTIFY selectedGameChanged)

public:
    explicit SteamLibrary(QObject* parent = nullptr);

    GamesModel* gamesModel() { return &games_; }
    const std::vector<SteamGame>& games() const { return games_.games(); }
    // The list as one copy that other threads may keep and read: made at the first call after each change, so
    // every caller until the next change shares it.
    std::shared_ptr<const std::vector<SteamGame>> sharedGames() const;
    int gameCount() const { return games_.count(); }
    const SteamGame* find(std::uint32_t appID) const { return games_.find(appID); }
    // Replaces the list; an equal list changes nothing. True when it changed.
    bool setGames(std::vector<SteamGame> games);
    // The first playable game, else the first game; null without games.
    const SteamGame* firstChoice() const;

    std::optional<std::uint32_t> selectedGameID() const { return selectedGameID_; }
    // Every assignment that names one of the games makes it the optimizer's game too.
    void setSelectedGameID(std::optional<std::uint32_t> appID);
    // Selects the game and makes this very record the optimizer's game, which need not be in the list.
    void select(const SteamGame& game);
    QVariant selectedGameIDValue() const;
    // A whole number in the 32-bit unsigned range selects; null or undefined clears; anything else is ignored.
    void setSelectedGameIDValue(const QVariant& value);
    // The game with the selected id; else the optimizer's game; else firstChoice().
    const SteamGame* selectedGame() const;
    bool hasSelectedGame() const { return selectedGame() != nullptr; }
    QString selectedGameName() const;
    bool selectedGamePlayable() const;
    // Selects the optimizer's game, else the first game, when nothing is selected yet.
    void selectWhenUnselected();

    // The optimizer's game; it may be a game that is not (or no longer) in the list.
    const std::optional<SteamGame>& optimizerGame() const { return optimizerGame_; }
    // Every assignment is remembered (an empty one forgets).
    void setOptimizerGame(std::optional<SteamGame> game);
    // After a new list: the optimizer's game as the list now has it, else the remembered one, else firstChoice().
    void chooseOptimizerGame();

    // A QML id: the id, none for null or undefined, nothing at all for anything else.
    static std::optional<std::optional<std::uint32_t>> appIDFromValue(const QVariant& value);

signals:
    void gamesChanged();
    void selectedGameIDChanged();
    // Any input of selectedGame() changed.
    void selectedGameChanged();
    void optimizerGameChanged();

private:
    GamesModel games_;
    mutable std::shared_ptr<const std::vector<SteamGame>> sharedGames_;
    std::optional<std::uint32_t> selectedGameID_;
    std::optional<SteamGame> optimizerGame_;
};

}  // namespace tolvane::app
