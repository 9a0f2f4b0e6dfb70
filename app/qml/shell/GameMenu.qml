import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// Game commands that act on the store. The gamer profile and setup tour items are there only when the window
// has their sheets to show, the cinema items only when the store has its full-screen controller; a hidden item's
// shortcut does nothing.
StudioMenu {
    id: menu

    required property var store
    property bool gamerProfileAvailable: false
    property bool tourAvailable: false

    title: "Game"

    readonly property bool launching: menu.store.optimizer ? menu.store.optimizer.launching === true : false
    readonly property bool gameRunning: menu.store.appModel ? menu.store.appModel.running.length > 0 : false
    // The cinema full-screen controller (absent in a store without one).
    readonly property var fullScreen: menu.store.fullScreen ? menu.store.fullScreen : null
    readonly property bool selectedGamePlayable: menu.store.steamLibrary ? menu.store.steamLibrary.selectedGamePlayable === true : false

    StudioMenuItem {
        action: Action {
            objectName: "optimizeAndPlay"
            text: "Optimize & Play Selected"
            shortcut: "Ctrl+Return"
            enabled: menu.selectedGamePlayable && !menu.launching
            onTriggered: menu.store.playSelectedGame(true)
        }
    }
    StudioMenuItem {
        action: Action {
            objectName: "stopRunningGame"
            text: "Stop Running Game"
            shortcut: "Ctrl+."
            enabled: menu.gameRunning
            onTriggered: menu.store.stopRunningGameFromView()
        }
    }
    StudioMenuItem {
        visible: menu.fullScreen !== null
        height: visible ? implicitHeight : 0
        action: Action {
            objectName: "gameFullScreen"
            text: menu.fullScreen !== null && menu.fullScreen.isGameCinemaActive ? "Exit Game Full Screen"
                                                                                 : "Full Screen Active Game"
            shortcut: "Meta+Ctrl+G"
            enabled: menu.fullScreen !== null
            onTriggered: menu.store.toggleActiveGameFullScreen()
        }
    }
    StudioMenuItem {
        visible: menu.fullScreen !== null
        height: visible ? implicitHeight : 0
        action: Action {
            objectName: "quickGameControls"
            text: UserText.platformWording("Quick Game Controls (Full Screen / Finder / Close)")
            shortcut: "Ctrl+Alt+S"
            enabled: menu.fullScreen !== null
            // Hiding gives the game in the cinema mode its focus back.
            onTriggered: menu.fullScreen.isQuickMenuVisible ? menu.fullScreen.dismissQuickActionMenu()
                                                            : menu.fullScreen.presentQuickActionMenu()
        }
    }
    StudioMenuItem {
        visible: menu.fullScreen !== null
        height: visible ? implicitHeight : 0
        action: Action {
            objectName: "minimizeGame"
            text: UserText.platformWording("Minimize Active Game to Finder")
            enabled: menu.fullScreen !== null
            onTriggered: menu.fullScreen.minimizeGameToFinder()
        }
    }
    StudioMenuItem {
        visible: menu.gamerProfileAvailable
        height: visible ? implicitHeight : 0
        action: Action {
            objectName: "gamerProfile"
            text: "Gamer Profile, Level & Saves Vault"
            shortcut: "Shift+Ctrl+P"
            enabled: menu.gamerProfileAvailable
            onTriggered: menu.store.showGamerProfile = true
        }
    }
    StudioMenuItem {
        action: Action {
            objectName: "bringForward"
            text: "Bring Game Window Forward"
            shortcut: "Shift+Ctrl+F"
            onTriggered: menu.store.bringGameWindowForward()
        }
    }
    MenuSeparator {}
    StudioMenuItem {
        action: Action {
            objectName: "rescan"
            text: "Rescan Library & Hardware"
            shortcut: "Ctrl+R"
            onTriggered: menu.store.refreshEverything(true)
        }
    }
    StudioMenuItem {
        action: Action {
            objectName: "hud"
            text: UserText.platformWording(menu.store.bottleSwitches.hudVisible ? "Hide Metal Performance HUD" : "Show Metal Performance HUD")
            shortcut: "Shift+Ctrl+H"
            onTriggered: menu.store.setHUDVisible(!menu.store.bottleSwitches.hudVisible)
        }
    }
    StudioMenuItem {
        action: Action {
            objectName: "benchmark"
            text: "Run Hardware Benchmark"
            shortcut: "Shift+Ctrl+B"
            // The benchmark page first, so the run is seen from its start.
            onTriggered: {
                menu.store.selectedSection = "benchmark"
                menu.store.optimizer.runBenchmark()
            }
        }
    }
    MenuSeparator {}
    StudioMenuItem {
        action: Action {
            objectName: "openSteamStore"
            text: "Open Steam Store"
            shortcut: "Shift+Ctrl+S"
            // No game: the store's home page.
            onTriggered: menu.store.openInSteamStoreValue(null)
        }
    }
    StudioMenuItem {
        action: Action {
            objectName: "openSteam"
            text: "Open Steam in Bottle"
            shortcut: "Shift+Ctrl+O"
            onTriggered: menu.store.openSteamInBottle()
        }
    }
    StudioMenuItem {
        visible: menu.tourAvailable
        height: visible ? implicitHeight : 0
        action: Action {
            objectName: "tour"
            text: "First-Install Setup Tour…"
            shortcut: "Shift+Ctrl+T"
            enabled: menu.tourAvailable
            onTriggered: menu.store.showTutorial = true
        }
    }
}
