/*
 * Replaces either list through publishValue, which gets the member, the new value and the signal
 * that announces it, and turns the stored programs into maps for the programs property.
 */
#include "app/bottlescan/StandalonePrograms.h"

#include <QVariantMap>

#include <utility>

#include "app/modelbase/PublishedValue.h"

namespace tolvane::app {

void StandalonePrograms::setPrograms(std::vector<WindowsProgram> programs) {
    publishValue(this, programs_, std::move(programs), &StandalonePrograms::programsChanged);
}

// The maps are built afresh at each call, in the order of programs_. The bottle is not among the
// keys, so code that needs it reads programs() instead.
QVariantList StandalonePrograms::programValues() const {
    QVariantList values;
    values.reserve(static_cast<qsizetype>(programs_.size()));
    for (const WindowsProgram& program : programs_) {
        values.append(QVariantMap{{QStringLiteral("id"), program.id},
                                  {QStringLiteral("name"), program.name},
                                  {QStringLiteral("folder"), program.folder},
                                  {QStringLiteral("path"), program.path},
                                  {QStringLiteral("engineLabel"), program.engineLabel}});
    }
    return values;
}

void StandalonePrograms::setExternalStoreGames(std::vector<stores::ExternalStoreGame> games) {
    publishValue(this, externalStoreGames_, std::move(games), &StandalonePrograms::externalStoreGamesChanged);
}

}  // namespace tolvane::app
