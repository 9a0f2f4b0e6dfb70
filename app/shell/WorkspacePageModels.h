#pragma once

#include <memory>

#include "app/companion/RemoteStreamingModel.h"
#include "app/consoles/ConsolesWorkspaceModel.h"
#include "app/diagnostics/DiagnosticsModel.h"
#include "app/input/InputStudioModel.h"
#include "app/performance/BenchmarkStudioModel.h"
#include "app/performance/EnginesWorkspaceModel.h"
#include "app/performance/TelemetryWorkspaceModel.h"
#include "app/settingswindow/SettingsWindowModel.h"

namespace tolvane::app {

class TolvaneStore;

// The settings window's model over the store's shared preferences, with the profile page when the store has a
// profile manager.
std::unique_ptr<SettingsWindowModel> makeSettingsWindowModel(TolvaneStore& store);

// The input page's model over the store's controller monitor, which looks at Steam again after each rescan.
std::unique_ptr<input::InputStudioModel> makeInputStudioModel(TolvaneStore& store);

// The remote page's model over the store's bridge, streaming model and library.
std::unique_ptr<RemoteStreamingModel> makeRemoteStreamingModel(TolvaneStore& store);

// The diagnostics page's model over the store's support actions, reading the launch log at `launchLog`; it looks
// for a backup again after each rescan.
std::unique_ptr<DiagnosticsModel> makeDiagnosticsModel(TolvaneStore& store, std::filesystem::path launchLog);

// The benchmark and telemetry pages' models over the store's optimizer, histories and support actions.
std::unique_ptr<BenchmarkStudioModel> makeBenchmarkStudioModel(TolvaneStore& store);
std::unique_ptr<TelemetryWorkspaceModel> makeTelemetryWorkspaceModel(TolvaneStore& store);

// The engines page's model over the store's bottles, switches, launchers and network monitor; the store's engine
// facts announce their changes through it.
std::unique_ptr<EnginesWorkspaceModel> makeEnginesWorkspaceModel(TolvaneStore& store);

// The consoles page's model over the store's emulation host and play time, its sessions sealed in the profile's
// ledger when there is a profile.
std::unique_ptr<consoles::ConsolesWorkspaceModel> makeConsolesWorkspaceModel(TolvaneStore& store);

}  // namespace tolvane::app
