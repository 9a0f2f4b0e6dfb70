#pragma once

#include "core/model/EngineCapabilities.h"
#include "core/model/HostSnapshot.h"

// What the two engines can do on this machine, as the route decision weighs them.
namespace tolvane::app::launch {

struct WineFacts {
    bool steamInBottle = false;    // Steam's executable is in the chosen bottle
    bool whiskyTool = false;       // the Whisky command-line tool is an executable file
    bool toolkitImported = false;  // the toolkit's marker file exists
};

// Ready with Steam in the bottle or the Whisky tool. An Intel host offers DXVK only; Apple Silicon offers
// D3DMetal (with Steam in the bottle), DXMT and DXVK, needs Rosetta, and has D3DMetal with Steam or the toolkit.
model::EngineCapabilities wineCapabilities(const model::HostSnapshot& host, const WineFacts& facts);

// The SteamOS virtual machine: Apple Silicon only, ready once installed, Venus graphics, needs the hypervisor.
model::EngineCapabilities virtualMachineCapabilities(const model::HostSnapshot& host, bool installed);

}  // namespace tolvane::app::launch
