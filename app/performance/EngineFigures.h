#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/modelbase/Tint.h"
#include "core/model/GameProfile.h"
#include "core/patchers/BottleState.h"

// The rules of the engines workspace that need no store: its status pills, the bottle picker's options, the
// bottle configuration's readout and the virtual machine plan's tiles.
namespace tolvane::app::performance {

// A status capsule: a symbol and a label in one colour.
struct StatusPill {
    QString label;
    QString symbol;
    Tint tint = Tint::secondary;

    friend bool operator==(const StatusPill&, const StatusPill&) = default;
};

// The engine in use: green with Steam in the bottle or the Whisky tool, orange otherwise.
StatusPill enginePill(const QString& activeEngineLabel, bool steamInBottle, bool whiskyTool);
// "Ready" with Steam in the bottle, else "Steam Bottle Needed" with CrossOver, else "Not Installed".
StatusPill crossOverPill(bool steamInBottle, bool crossOverInstalled);
StatusPill whiskyPill(bool toolPresent);
StatusPill toolkitPill(bool imported);
StatusPill steamOSPill(bool launcherInstalled);
// "<installed>/<total> Installed": green from one launcher up.
StatusPill launchersPill(int installed, int total);

// The bottles the last rescan found, with the bottle in use put first when the list lacks it; none while the
// rescan found none.
QStringList bottleOptions(const QStringList& found, const QString& active);

// One key and value read back from the bottle's configuration.
struct ReadoutChip {
    QString key;
    QString value;
    Tint highlight = Tint::secondary;

    friend bool operator==(const ReadoutChip&, const ReadoutChip&) = default;
};

// The HUD's three chips, then, while the graphics state was read, its three; none before the HUD state was read.
std::vector<ReadoutChip> readoutChips(const std::optional<patchers::HUDState>& hud,
                                      const std::optional<patchers::GraphicsState>& graphics);

// One fact tile of the virtual machine plan.
struct FactTile {
    QString title;
    QString value;
    QString detail;
    Tint tint = Tint::secondary;

    friend bool operator==(const FactTile&, const FactTile&) = default;
};

FactTile hypervisorTile(bool available);
// Green from the virtual machine's minimum (150 GB) up by the unrounded value, orange below (149.6 shows "150 GB"
// in orange); "Unknown" when not measured.
FactTile freeDiskTile(std::optional<double> freeGB);
FactTile guestCPUTile(const std::optional<model::GameProfile>& profile);
// Guest memory in whole GiB (the remainder dropped) and the refresh rate.
FactTile guestMemoryTile(const std::optional<model::GameProfile>& profile);

}  // namespace tolvane::app::performance
