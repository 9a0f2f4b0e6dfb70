/*
 * Keeps the switch values shown by the GUI in step with the preferences and the bottle
 * configuration. The HUD setters update the shared HUDSettings object, write the bottle themselves
 * only when that object's value did not change, then read the HUD state back at once. The other
 * setters publish, store a preference and go through applyGraphicsSettingsToBottle, which queues a
 * write and publishes what the file holds afterwards. HUD changes made elsewhere arrive through
 * mirrorHUD. Both routes end in EngineBottles, which receives states read from the configuration
 * rather than the values asked for.
 */
#include "app/crossover/BottleSwitches.h"

#include <QVariantMap>

#include <utility>

#include "app/bottlesteam/SteamFolders.h"
#include "app/crossover/EngineBottles.h"
#include "app/crossover/HUDSettings.h"
#include "app/modelbase/PublishedValue.h"
#include "app/settings/Defaults.h"
#include "app/text/QtText.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

namespace {

// A missing preference and a text that names no mode both end in maximumVisuals, so the
// constructor starts with a valid mode whatever was stored.
catalogue::PictureQualityMode storedPictureMode() {
    const std::optional<QString> stored = Defaults::read(prefs::kPictureMode);
    if (!stored) return catalogue::PictureQualityMode::maximumVisuals;
    return catalogue::pictureQualityModeFromText(stored->toStdString())
        .value_or(catalogue::PictureQualityMode::maximumVisuals);
}

}  // namespace

// The class declares sources_ before the flags, so it is already filled when they read through it;
// moving it below them would break this. hudSettings is dereferenced here and must not be null.
// The initial values are set without any change signal.
BottleSwitches::BottleSwitches(Sources sources, QObject* parent)
    : QObject(parent),
      sources_(std::move(sources)),
      hudVisible_(sources_.hudSettings->isVisible()),
      hudCompact_(sources_.hudSettings->isCompact()),
      pictureMode_(storedPictureMode()),
      enableMetalFX_(Defaults::read(prefs::kEnableMetalFX)),
      enableMetal4_(Defaults::read(prefs::kEnableMetal4)),
      enableSpatialUpscale_(Defaults::read(prefs::kEnableSpatialUpscale)) {
    // The bottle's HUD state follows the shared HUD settings; reading it now stands for the first delivery of
    // each of the two flags.
    HUDSettings* hud = sources_.hudSettings;
    // The handler asks the settings object for its present value. With this as the context object,
    // Qt drops the connection when the switches are destroyed.
    connect(hud, &HUDSettings::visibleChanged, this,
            [this, hud] { mirrorHUD(hudVisible_, hud->isVisible(), &BottleSwitches::hudVisibleChanged); });
    connect(hud, &HUDSettings::compactChanged, this,
            [this, hud] { mirrorHUD(hudCompact_, hud->isCompact(), &BottleSwitches::hudCompactChanged); });
    readBottleHUDState();
    readBottleHUDState();
}

void BottleSwitches::setHUDVisible(bool visible) {
    // Taken before setVisible, since afterwards both values would agree. If the settings hold
    // false and true is asked for, the comparison below yields true and finishHUDSwitch leaves the
    // write to the settings; if they already hold true, it writes itself.
    const bool before = sources_.hudSettings->isVisible();
    // The flag is set before the shared settings change, so when their signal comes back mirrorHUD
    // finds it already at the new value and announces nothing twice.
    publishValue(this, hudVisible_, visible, &BottleSwitches::hudVisibleChanged);
    sources_.hudSettings->setVisible(visible);
    finishHUDSwitch(visible != before, QStringLiteral("Frame counter ") +
                                           (visible ? QStringLiteral("enabled") : QStringLiteral("hidden")) +
                                           QStringLiteral(" in cxbottle.conf (background FPS logging remains on)."));
}

void BottleSwitches::setHUDCompact(bool compact) {
    const bool before = sources_.hudSettings->isCompact();
    publishValue(this, hudCompact_, compact, &BottleSwitches::hudCompactChanged);
    sources_.hudSettings->setCompact(compact);
    finishHUDSwitch(compact != before,
                    QString::fromStdString(text::platformWording("Metal HUD layout set to ")) +
                        (compact ? QStringLiteral("compact corner") : QStringLiteral("full overlay")) +
                        QLatin1Char('.'));
}

// Both flags go into the write, whichever switch was pressed, so the setter must have published
// its new value before calling this. The state is read back only after either write has been made.
void BottleSwitches::finishHUDSwitch(bool settingsWrote, const QString& logLine) {
    // Pressing the switch to the value it shows still puts it into the bottle, once.
    if (!settingsWrote) writeHUDVariables(sources_.bottleConfig(), hudVisible_, hudCompact_);
    readBottleHUDState();
    sources_.note(logLine);
}

// The flag and the signal must belong together, as the two connections pair them. The bottle is
// read again even when the flag already has the value, because the file may have changed with the
// settings.
void BottleSwitches::mirrorHUD(bool& flag, bool value, void (BottleSwitches::*changed)()) {
    publishValue(this, flag, value, changed);
    readBottleHUDState();
}

// Reads on the calling thread and asks for the configuration path each time. An unreadable file
// publishes an absent state in place of the earlier one.
void BottleSwitches::readBottleHUDState() {
    sources_.bottles->setBottleHUDState(bottleHUDStateAt(sources_.bottleConfig()));
}

void BottleSwitches::setPictureMode(catalogue::PictureQualityMode mode) {
    publishValue(this, pictureMode_, mode, &BottleSwitches::pictureModeChanged);
    Defaults::write(prefs::kPictureMode, qtText(catalogue::textForm(mode)));
    // No backend is passed, so changing the picture mode also writes D3DMetal as the backend; the
    // three setters below do the same. Each sets its member first, because the write takes its
    // values from the members.
    applyGraphicsSettingsToBottle(std::nullopt);
}

QString BottleSwitches::pictureModeText() const { return qtText(catalogue::textForm(pictureMode_)); }

QVariantList BottleSwitches::pictureModeOptions() {
    QVariantList options;
    for (const catalogue::PictureQualityMode mode : catalogue::kAllPictureQualityModes) {
        // The id is the same text pictureModeText returns, so a view can find the current entry by
        // comparing the two.
        options.append(QVariantMap{{QStringLiteral("id"), qtText(catalogue::textForm(mode))},
                                   {QStringLiteral("title"), qtText(catalogue::title(mode))}});
    }
    return options;
}

void BottleSwitches::setPictureModeText(const QString& text) {
    if (const auto mode = catalogue::pictureQualityModeFromText(text.toStdString())) setPictureMode(*mode);
}

void BottleSwitches::setEnableMetalFX(bool on) {
    publishValue(this, enableMetalFX_, on, &BottleSwitches::enableMetalFXChanged);
    Defaults::write(prefs::kEnableMetalFX, on);
    applyGraphicsSettingsToBottle(std::nullopt);
}

void BottleSwitches::setEnableMetal4(bool on) {
    publishValue(this, enableMetal4_, on, &BottleSwitches::enableMetal4Changed);
    Defaults::write(prefs::kEnableMetal4, on);
    applyGraphicsSettingsToBottle(std::nullopt);
}

void BottleSwitches::setEnableSpatialUpscale(bool on) {
    publishValue(this, enableSpatialUpscale_, on, &BottleSwitches::enableSpatialUpscaleChanged);
    Defaults::write(prefs::kEnableSpatialUpscale, on);
    applyGraphicsSettingsToBottle(std::nullopt);
}

void BottleSwitches::applyGraphicsSettingsToBottle(std::optional<model::GraphicsBackendID> preferredBackend) {
    // Without a Steam executable nothing is written or published, but the preference the setter
    // stored stays.
    if (!sources_.steamExecutable || !bottlesteam::existsAt(sources_.steamExecutable())) return;
    // The values are copied now, so switches pressed later do not alter a write still waiting its
    // turn.
    const BottleGraphicsChoice choice{preferredBackend.value_or(model::GraphicsBackendID::d3dMetal),
                                      bottleRefreshRate(pictureMode_, sources_.panelRefreshHz()), enableMetalFX_,
                                      enableMetal4_, enableSpatialUpscale_};
    // Writes run in submission order, so the last choice is the one the bottle keeps.
    sources_.submitWrite([choice, config = sources_.bottleConfig()] { return writeBottleGraphics(choice, config); },
                         [bottles = sources_.bottles](BottleStates states) {
                             // This callback holds the bottles pointer and not the switches
                             // object.
                             bottles->setBottleGraphicsState(std::move(states.graphics));
                             bottles->setBottleHUDState(std::move(states.hud));
                         });
}

}  // namespace tolvane::app
