#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

#include "app/whisky/Whisky.h"
#include "core/patchers/BottleState.h"

namespace tolvane::app {

// The bottles of the Windows engines: CrossOver's bottles and the one in use, Whisky's bottles, and the HUD and
// graphics state read from the chosen bottle's configuration. Rescans, the bottle switch and the HUD and
// graphics writes set them; each value is announced only when it really changed. Lives on the GUI thread.
class EngineBottles : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList crossOverBottles READ crossOverBottles NOTIFY crossOverBottlesChanged)
    Q_PROPERTY(QString activeCrossOverBottle READ activeCrossOverBottle NOTIFY activeCrossOverBottleChanged)
    // One map a bottle: {name, path}.
    Q_PROPERTY(QVariantList whiskyBottles READ whiskyBottleValues NOTIFY whiskyBottlesChanged)
    Q_PROPERTY(int whiskyBottleCount READ whiskyBottleCount NOTIFY whiskyBottlesChanged)

public:
    using QObject::QObject;

    QStringList crossOverBottles() const { return crossOverBottles_; }
    void setCrossOverBottles(QStringList names);
    QString activeCrossOverBottle() const { return activeCrossOverBottle_; }
    void setActiveCrossOverBottle(const QString& name);
    const std::vector<whisky::Bottle>& whiskyBottles() const { return whiskyBottles_; }
    void setWhiskyBottles(std::vector<whisky::Bottle> bottles);
    QVariantList whiskyBottleValues() const;
    int whiskyBottleCount() const { return static_cast<int>(whiskyBottles_.size()); }
    const std::optional<patchers::HUDState>& bottleHUDState() const { return bottleHUDState_; }
    void setBottleHUDState(std::optional<patchers::HUDState> state);
    const std::optional<patchers::GraphicsState>& bottleGraphicsState() const { return bottleGraphicsState_; }
    void setBottleGraphicsState(std::optional<patchers::GraphicsState> state);

signals:
    void crossOverBottlesChanged();
    void activeCrossOverBottleChanged();
    void whiskyBottlesChanged();
    void bottleHUDStateChanged();
    void bottleGraphicsStateChanged();

private:
    QStringList crossOverBottles_;
    QString activeCrossOverBottle_;
    std::vector<whisky::Bottle> whiskyBottles_;
    std::optional<patchers::HUDState> bottleHUDState_;
    std::optional<patchers::GraphicsState> bottleGraphicsState_;
};

}  // namespace tolvane::app
