import QtQml

// The cinema full-screen controller as the menus, the rail and the header see it, recording what they ask. Its
// properties and functions are the real controller's (a C++ test holds them to it); only the names in
// testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["asked"]
    property var asked: []

    property bool isTolvaneFullScreen: false
    property bool isGameCinemaActive: false
    property bool isQuickMenuVisible: false
    property bool autoFullScreenClassicGames: true
    property bool fitDisplayResolutionToGame: true
    property bool showTopGameControlPill: true
    property bool globalQuickMenuEnabled: true
    property bool showStartupShortcutHint: true
    readonly property string shortcutText: "Ctrl+Alt+S"

    function presentQuickActionMenu() {
        asked = asked.concat(["present menu"])
        isQuickMenuVisible = true
    }
    function dismissQuickActionMenu() {
        asked = asked.concat(["dismiss menu"])
        isQuickMenuVisible = false
    }
    function minimizeGameToFinder() { asked = asked.concat(["minimize game"]) }
    function ensureMainWindowSupportsFullScreen() { asked = asked.concat(["ensure main window"]) }
}
