/*
 * Keeps the latest known bottle lists and bottle states and announces them to the interface. The
 * setters hand the new value, its field and the matching signal to publishValue, so storing and
 * announcing stay in one place. A direct assignment to a field would leave bound properties
 * showing the old value.
 */
#include "app/crossover/EngineBottles.h"

#include <QVariantMap>

#include <utility>

#include "app/modelbase/PublishedValue.h"

namespace tolvane::app {

void EngineBottles::setCrossOverBottles(QStringList names) {
    publishValue(this, crossOverBottles_, std::move(names), &EngineBottles::crossOverBottlesChanged);
}

void EngineBottles::setActiveCrossOverBottle(const QString& name) {
    publishValue(this, activeCrossOverBottle_, name, &EngineBottles::activeCrossOverBottleChanged);
}

void EngineBottles::setWhiskyBottles(std::vector<whisky::Bottle> bottles) {
    publishValue(this, whiskyBottles_, std::move(bottles), &EngineBottles::whiskyBottlesChanged);
}

QVariantList EngineBottles::whiskyBottleValues() const {
    QVariantList values;
    values.reserve(static_cast<qsizetype>(whiskyBottles_.size()));
    for (const whisky::Bottle& bottle : whiskyBottles_) {
        // The keys "name" and "path" are what readers of the property look up, so renaming one
        // breaks them without a compile error.
        values.append(QVariantMap{{QStringLiteral("name"), bottle.name}, {QStringLiteral("path"), bottle.path}});
    }
    return values;
}

void EngineBottles::setBottleHUDState(std::optional<patchers::HUDState> state) {
    publishValue(this, bottleHUDState_, std::move(state), &EngineBottles::bottleHUDStateChanged);
}

void EngineBottles::setBottleGraphicsState(std::optional<patchers::GraphicsState> state) {
    publishValue(this, bottleGraphicsState_, std::move(state), &EngineBottles::bottleGraphicsStateChanged);
}

}  // namespace tolvane::app
