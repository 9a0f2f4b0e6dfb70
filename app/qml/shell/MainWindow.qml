import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Tolvane.Design

// The one main window: the application, workspace and game menus over the shell (rail, canvas and pages), and
// the settings window it opens.
ApplicationWindow {
    id: window

    required property var store
    // Builds the sections' page models (absent: the pages get none).
    property var pageModels: null
    // The facts of this build the about sheet shows (absent: no about sheet, its menu and rail items left out).
    property var aboutFacts: null
    // The settings window's model (absent: no settings window, its menu item left out).
    property var settingsModel: null
    // Builds the setup tour each time its sheet is shown (absent: no tour, its menu, rail and page items left out).
    property var tourFactory: null

    readonly property bool isTolvaneFullScreen: visibility === Window.FullScreen

    // Created when first asked for, then kept.
    property var settingsWindow: null
    // The settings window's and the sheets' components, made when one is first shown (see WindowSheets).
    property QtObject sheets: null

    // The menu bar sits inside the window, above the shell: the shell itself opens at 1180 by 740 and is
    // never smaller than 960 by 620.
    readonly property real menuBarHeight: menuBar ? menuBar.implicitHeight : 0

    title: "Tolvane Studio"
    width: 1180
    height: 740 + menuBarHeight
    minimumWidth: 960
    minimumHeight: 620 + menuBarHeight
    color: TolvaneTheme.windowBackground

    function openSettings() {
        if (settingsModel === null) return
        if (settingsWindow === null) settingsWindow = sheet("settings").createObject(window, { model: settingsModel })
        settingsWindow.show()
        settingsWindow.requestActivate()
    }

    // The component `name` of the window's sheets, which are made the first time one is asked for.
    function sheet(name) {
        if (sheets === null) {
            const made = Qt.createQmlObject("import QtQml\nimport Tolvane.Shell\nComponent { WindowSheets {} }",
                                            window, "sheets")
            sheets = made.createObject(window, { window: window })
        }
        return sheets[name]
    }

    function openTutorial() {
        store.showTutorial = true
    }

    function toggleNativeFullScreen() {
        if (store.fullScreen) store.fullScreen.ensureMainWindowSupportsFullScreen()
        if (visibility === Window.Minimized) showNormal()
        raise()
        requestActivate()
        if (isTolvaneFullScreen) showNormal()
        else showFullScreen()
    }

    menuBar: MenuBar {
        // An immersive web game has the whole screen.
        visible: !content.immersiveWebStage
        ApplicationMenu {
            store: window.store
            legalAvailable: content.legalView !== null
            settingsAvailable: window.settingsModel !== null
            onSettingsRequested: window.openSettings()
        }
        WorkspaceMenu {
            store: window.store
            isTolvaneFullScreen: window.isTolvaneFullScreen
            onFullScreenToggleRequested: window.toggleNativeFullScreen()
        }
        GameMenu {
            store: window.store
            gamerProfileAvailable: content.gamerProfileView !== null
            tourAvailable: content.tutorialView !== null
        }
    }

    // Each sheet's view comes from the window's sheets when the sheet is first shown.
    Component {
        id: gamerProfileComponent
        Loader { Component.onCompleted: sourceComponent = window.sheet("gamerProfile") } // qmllint disable unqualified
    }
    Component {
        id: legalComponent
        Loader { Component.onCompleted: sourceComponent = window.sheet("legal") } // qmllint disable unqualified
    }
    Component {
        id: tutorialComponent
        Loader { Component.onCompleted: sourceComponent = window.sheet("tutorial") } // qmllint disable unqualified
    }

    MainShell {
        id: content
        objectName: "mainShell"
        anchors.fill: parent
        store: window.store
        pageModels: window.pageModels
        gamerProfileView: window.store.gamerProfile ? gamerProfileComponent : null
        legalView: window.aboutFacts !== null ? legalComponent : null
        tutorialView: window.tourFactory !== null ? tutorialComponent : null
        isTolvaneFullScreen: window.isTolvaneFullScreen
        onWindowFullScreenToggled: window.toggleNativeFullScreen()
    }
}
