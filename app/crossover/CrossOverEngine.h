#pragma once

// The Windows runtime driver: everything the application does with CrossOver bottles, Steam inside them and
// the Wine processes it starts. A namespace of operations that keep no state of their own (the launch
// generation counter aside); every path is worked out again at each call.
//
//   Bottles.h          the chosen bottle, its Windows user, Steam folders and fixed paths
//   RuntimeHost.h      the runtime host mirror, the Wine launcher and the launch environment
//   SteamStart.h       the pre-start sync, openSteam and openSteamAction
//   LaunchWorker.h     launch(): Steam start, readiness wait, launch request, process watch
//   GameProcesses.h    Steam and game probes, process names, the stop
//   WindowsProgram.h   starting a Windows program directly (`wine <exe>`)
//   LaunchTelemetry.h  frame-rate figures of the last launch log
#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/crossover/LaunchTelemetry.h"
#include "app/crossover/LaunchWorker.h"
#include "app/crossover/RuntimeHost.h"
#include "app/crossover/SteamStart.h"
#include "app/crossover/WindowsProgram.h"
