#pragma once

#include <QObject>
#include <QVariantList>

#include <vector>

#include "app/bottlescan/WindowsProgram.h"
#include "core/stores/ExternalStoreGame.h"

namespace tolvane::app {

// The games outside Steam that a rescan finds: the Windows programs in the bottles and the games of the other
// PC stores. Each rescan replaces both lists; a list is announced only when it really changed. Lives on the GUI
// thread.
class StandalonePrograms : public QObject {
    Q_OBJECT
    // One map a program: {id, name, folder, path, engineLabel}.
    Q_PROPERTY(QVariantList programs READ programValues NOTIFY programsChanged)
    Q_PROPERTY(int programCount READ programCount NOTIFY programsChanged)
    Q_PROPERTY(int externalStoreGameCount READ externalStoreGameCount NOTIFY externalStoreGamesChanged)

public:
    using QObject::QObject;

    const std::vector<WindowsProgram>& programs() const { return programs_; }
    void setPrograms(std::vector<WindowsProgram> programs);
    QVariantList programValues() const;
    int programCount() const { return static_cast<int>(programs_.size()); }

    const std::vector<stores::ExternalStoreGame>& externalStoreGames() const { return externalStoreGames_; }
    void setExternalStoreGames(std::vector<stores::ExternalStoreGame> games);
    int externalStoreGameCount() const { return static_cast<int>(externalStoreGames_.size()); }

signals:
    void programsChanged();
    void externalStoreGamesChanged();

private:
    std::vector<WindowsProgram> programs_;
    std::vector<stores::ExternalStoreGame> externalStoreGames_;
};

}  // namespace tolvane::app
