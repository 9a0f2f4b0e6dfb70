#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/crossover/BottleGraphicsWrite.h"
#include "core/catalogue/PictureQualityMode.h"
#include "core/model/EngineIdentity.h"

namespace tolvane::app {

class EngineBottles;
class HUDSettings;

// The switches the bottle's configuration follows: the picture mode and the MetalFX, Metal 4 and spatial
// upscaling choices (each stored as a preference), and the HUD's visibility and layout, which mirror the
// process's one HUD settings object. It lives on the GUI thread.
//
// Change rules: a setter stores its preference and writes the bottle on every assignment, and announces a change
// only when the value really changed.
class BottleSwitches : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hudVisible READ hudVisible NOTIFY hudVisibleChanged)
    Q_PROPERTY(bool hudCompact READ hudCompact NOTIFY hudCompactChanged)
    Q_PROPERTY(QString pictureMode READ pictureModeText WRITE setPictureModeText NOTIFY pictureModeChanged)
    Q_PROPERTY(QVariantList pictureModeOptions READ pictureModeOptions CONSTANT)
    Q_PROPERTY(bool enableMetalFX READ enableMetalFX WRITE setEnableMetalFX NOTIFY enableMetalFXChanged)
    Q_PROPERTY(bool enableMetal4 READ enableMetal4 WRITE setEnableMetal4 NOTIFY enableMetal4Changed)
    Q_PROPERTY(bool enableSpatialUpscale READ enableSpatialUpscale WRITE setEnableSpatialUpscale NOTIFY
                   enableSpatialUpscaleChanged)

public:
    struct Sources {
        // The chosen bottle's configuration, and its Steam executable (the file may not exist).
        std::function<std::filesystem::path()> bottleConfig;
        std::function<std::filesystem::path()> steamExecutable;
        // The process's one HUD settings object; it must outlive the switches.
        HUDSettings* hudSettings = nullptr;
        // The bottles' published graphics and HUD states.
        EngineBottles* bottles = nullptr;
        // The panel's refresh rate now, for the 120 Hz picture mode.
        std::function<int()> panelRefreshHz;
        // Runs a bottle write off the GUI thread, after the writes submitted before it, then hands what the bottle
        // holds to `publish` on the GUI thread, through the owner's events: the owner drains its writes before it
        // goes, and drops the results it has not delivered yet.
        std::function<void(std::function<BottleStates()> write, std::function<void(BottleStates)> publish)> submitWrite;
        // A line of the activity log.
        std::function<void(const QString&)> note;
    };

    explicit BottleSwitches(Sources sources, QObject* parent = nullptr);

    bool hudVisible() const { return hudVisible_; }
    bool hudCompact() const { return hudCompact_; }
    // The HUD switch: each call rewrites the bottle configuration exactly once, re-reads its HUD state and logs.
    void setHUDVisible(bool visible);
    void setHUDCompact(bool compact);

    const catalogue::PictureQualityMode& pictureMode() const { return pictureMode_; }
    void setPictureMode(catalogue::PictureQualityMode mode);
    QString pictureModeText() const;
    // Texts that name no mode are ignored.
    void setPictureModeText(const QString& text);
    // Every mode as {id, title}, in the catalogue's order.
    static QVariantList pictureModeOptions();
    bool enableMetalFX() const { return enableMetalFX_; }
    void setEnableMetalFX(bool on);
    bool enableMetal4() const { return enableMetal4_; }
    void setEnableMetal4(bool on);
    bool enableSpatialUpscale() const { return enableSpatialUpscale_; }
    void setEnableSpatialUpscale(bool on);

    // When the bottle holds Steam, writes the graphics switches and the saved HUD choices into its configuration
    // off the GUI thread (no backend means D3DMetal), then publishes the bottle's graphics and HUD states.
    // Returns at once.
    void applyGraphicsSettingsToBottle(std::optional<model::GraphicsBackendID> preferredBackend);

signals:
    void hudVisibleChanged();
    void hudCompactChanged();
    void pictureModeChanged();
    void enableMetalFXChanged();
    void enableMetal4Changed();
    void enableSpatialUpscaleChanged();

private:
    void mirrorHUD(bool& flag, bool value, void (BottleSwitches::*changed)());
    // The end of both HUD setters: the bottle write when the shared settings made none, the re-read, the log line.
    void finishHUDSwitch(bool settingsWrote, const QString& logLine);
    void readBottleHUDState();

    Sources sources_;
    bool hudVisible_ = false;
    bool hudCompact_ = false;
    catalogue::PictureQualityMode pictureMode_ = catalogue::PictureQualityMode::maximumVisuals;
    bool enableMetalFX_ = true;
    bool enableMetal4_ = true;
    bool enableSpatialUpscale_ = false;
};

}  // namespace tolvane::app
