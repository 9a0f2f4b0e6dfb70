import QtQuick
import Tolvane.About
import Tolvane.Profile
import Tolvane.Tutorial

// What the main window shows only when asked: its settings window and the views of its sheets. The window makes
// this the first time it shows one of them, so these views, their modules and all they use load then, not with the
// window.
QtObject {
    id: sheets

    // The main window the views belong to.
    required property var window

    readonly property Component settings: Component {
        SettingsWindow {
            onMainWindowWanted: {
                sheets.window.raise() // qmllint disable unqualified
                sheets.window.requestActivate() // qmllint disable unqualified
            }
        }
    }
    readonly property Component gamerProfile: Component {
        GamerProfileView {
            model: sheets.window.store.gamerProfile // qmllint disable unqualified
            onCloseRequested: sheets.window.store.showGamerProfile = false // qmllint disable unqualified
        }
    }
    readonly property Component legal: Component {
        LegalAndAboutView {
            facts: sheets.window.aboutFacts // qmllint disable unqualified
            tourAvailable: sheets.window.tourFactory !== null // qmllint disable unqualified
            onCloseRequested: sheets.window.store.showLegal = false // qmllint disable unqualified
            // The tour is asked for after the sheet was dismissed, when the sheet's page has gone with its own
            // handlers: the window's function takes the request.
            Component.onCompleted: tourRequested.connect(sheets.window.openTutorial) // qmllint disable unqualified
        }
    }
    readonly property Component tutorial: Component {
        TutorialView {
            objectName: "tutorialView"
            tour: sheets.window.tourFactory.create() // qmllint disable unqualified
            artworkStore: sheets.window.store.customArtwork // qmllint disable unqualified
            offlineBadges: sheets.window.store.offlineBadges // qmllint disable unqualified
        }
    }
}
