import QtQml

// The engines workspace page's model, recording the calls it receives. Its properties and functions are the
// real model's (a C++ test holds them to it); only the names in testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["calls"]
    property var calls: []

    signal changed()

    property var enginePill: ({ label: "No engine", symbol: "cpu", tint: "orange" })
    property var crossOverPill: ({ label: "Not Installed", symbol: "xmark.circle", tint: "secondary" })
    property string bottlePath: "/home/player/.cxoffice/Steam"
    property var bottleOptions: []
    property string activeBottle: "Steam"
    property bool canShowBottleFolder: false
    property bool canOpenSteam: false
    property bool hudSwitchesEnabled: false
    property bool graphicsSwitchesEnabled: false
    property bool showsIntelNote: false
    property string intelNote: "x86-64 Linux detected: Apple D3DMetal and MetalFX flags are Apple Silicon-only."
    property bool hudVisible: false
    property bool hudCompact: true
    property bool enableMetalFX: true
    property bool enableMetal4: true
    property bool enableSpatialUpscale: false
    property bool hasFlightMode: true
    property bool forceOfflineMode: false
    property var readoutChips: []
    property var whiskyPill: ({ label: "Whisky Not Found", symbol: "minus.circle", tint: "secondary" })
    property var toolkitPill: ({ label: "D3DMetal Not Imported", symbol: "tray.and.arrow.down", tint: "orange" })
    property bool toolkitImported: false
    property var whiskyBottles: []
    property string whiskyEmptyText: "Whisky is not installed in /Applications/Whisky.app."
    property string toolkitCaption: "Import Apple's official Game Porting Toolkit .dmg or extracted redist folder to add D3DMetal."
    property bool isImportingToolkit: false
    property var steamOSPill: ({ label: "Not Installed", symbol: "circle.dashed", tint: "secondary" })
    property string steamOSInfoMessage: "Tolvane detects the SteamOS micro-VM honestly."
    property var vmTiles: []
    property string vmFooter: "optional"
    property var launchersPill: ({ label: "0/0 Installed", symbol: "arrow.down.circle", tint: "secondary" })
    property var launcherRows: []
    property bool isRefreshing: false
    property url crossOverPage: "https://www.codeweavers.com/crossover"
    property url whiskyPage: "https://getwhisky.app"
    property string wineInstallCommand: ""

    function selectBottle(name) { calls = calls.concat(["selectBottle:" + name]) }
    function showBottleFolder() { calls = calls.concat(["showBottleFolder"]) }
    function openSteam() { calls = calls.concat(["openSteam"]) }
    function setHUDVisible(visible) { calls = calls.concat(["setHUDVisible:" + visible]) }
    function setHUDCompact(compact) { calls = calls.concat(["setHUDCompact:" + compact]) }
    function setEnableMetalFX(on) { calls = calls.concat(["setEnableMetalFX:" + on]) }
    function setEnableMetal4(on) { calls = calls.concat(["setEnableMetal4:" + on]) }
    function setEnableSpatialUpscale(on) { calls = calls.concat(["setEnableSpatialUpscale:" + on]) }
    function setForceOfflineMode(forced) { calls = calls.concat(["setForceOfflineMode:" + forced]) }
    function importToolkit(source) { calls = calls.concat(["importToolkit:" + source]) }
    function chooseToolkit(folder) { calls = calls.concat(["chooseToolkit:" + folder]) }
    function openBenchmarkLab() { calls = calls.concat(["openBenchmarkLab"]) }
    function openLauncher(index) { calls = calls.concat(["openLauncher:" + index]) }
    function syncEngines() { calls = calls.concat(["syncEngines"]) }
}
