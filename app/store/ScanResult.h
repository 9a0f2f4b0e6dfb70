/*
 * Carries a rescan's findings as plain values, with no behaviour of its own. The optional members
 * keep "nothing was obtained" apart from a real value, so readers must test them before use.
 */
#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/bottlescan/WindowsProgram.h"
#include "app/launchers/PCLauncherEntry.h"
#include "app/library/SteamAccountData.h"
#include "app/library/SteamGame.h"
#include "app/whisky/Whisky.h"
#include "core/model/HostSnapshot.h"
#include "core/patchers/BottleState.h"
#include "core/stores/ExternalStoreGame.h"
#include "core/telemetry/TelemetrySummary.h"

namespace tolvane::app {

// Everything one full rescan gathers off the GUI thread; the store publishes it field by field.
struct ScanResult {
    std::vector<SteamGame> games;
    std::vector<WindowsProgram> programs;
    QStringList cxBottles;
    std::vector<whisky::Bottle> whiskyBottles;
    std::optional<patchers::HUDState> hudState;
    std::optional<patchers::GraphicsState> gfxState;
    std::optional<steam::SteamAccount> steamAccount;
    SteamCloudStates cloudStates;
    SteamPlaytimeRecords playtimeRecords;
    SteamAppInfo appInfoNames;
    SteamAchievements achievements;
    // Absent and 0 are different results: 0 is a level, absence means that no level was obtained.
    std::optional<std::int64_t> steamLevel;
    std::optional<telemetry::TelemetrySummary> telemetry;
    // Starts as false and has no third state, so a scan that leaves it alone reads the same as one
    // that found no VM.
    bool vmInstalled = false;
    std::optional<double> freeGB;
    model::HostSnapshot host;
    std::vector<PCLauncherStatus> launchers;
    std::vector<stores::ExternalStoreGame> externalGames;
};

}  // namespace tolvane::app
