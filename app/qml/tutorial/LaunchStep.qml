import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance
import Tolvane.Artwork
import Tolvane.Remote

// Step 6: the chosen game with its tuned profile, the kernel anti-cheat warning, the optimizer's progress and the
// one launch button. Without a chosen game only the heading shows.
ColumnLayout {
    id: step

    required property var tour
    property var artworkStore: null
    property var offlineBadges: null

    spacing: 16

    StepHeading {
        Layout.fillWidth: true
        symbol: "play.circle"
        title: step.tour.launchHeading
        subtitle: "Every settings write is transactional: Tolvane backs up your original file first, verifies every key on disk, leaves the file writable, and offers one-click Restore."
    }
    HeroGlassSurface {
        objectName: "gameCard"
        Layout.fillWidth: true
        visible: step.tour.hasChosen
        radius: 16
        implicitHeight: card.implicitHeight + 32
        RowLayout {
            id: card
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 14
            GameIcon {
                appID: step.tour.chosenAppID
                size: 52
                artworkStore: step.artworkStore
            }
            Column {
                Layout.fillWidth: true
                spacing: 4
                PageText {
                    text: step.tour.chosenName
                    textFormat: Text.PlainText
                    textStyle: "title3"
                    font.bold: true
                }
                PageText {
                    objectName: "profileLine"
                    visible: text.length > 0
                    text: step.tour.profileLine
                    textStyle: "caption"
                    color: TolvaneTheme.secondary
                }
            }
            OfflineBadge {
                badges: step.offlineBadges
                appID: step.tour.chosenAppID
            }
        }
    }
    Rectangle {
        objectName: "antiCheatWarning"
        Layout.fillWidth: true
        visible: step.tour.showsAntiCheatWarning
        implicitHeight: warning.implicitHeight + 24
        radius: 12
        color: TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.10)
        RowLayout {
            id: warning
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 10
            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                symbol: "exclamationmark.shield.fill"
                size: TolvaneTheme.textSize.title3
                color: TolvaneTheme.orange
            }
            Column {
                Layout.fillWidth: true
                spacing: 3
                PageText {
                    objectName: "antiCheatTitle"
                    text: step.tour.antiCheatTitle
                    textFormat: Text.PlainText
                    textStyle: "callout"
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.orange
                }
                PageText {
                    width: parent.width
                    text: step.tour.antiCheatNote
                    textFormat: Text.PlainText
                    textStyle: "caption"
                    color: TolvaneTheme.secondary
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
    PageText {
        objectName: "statusLine"
        Layout.fillWidth: true
        visible: step.tour.hasChosen && text.length > 0
        text: step.tour.statusText
        textFormat: Text.PlainText
        textStyle: "callout"
        color: step.tour.statusIsError ? TolvaneTheme.red : TolvaneTheme.secondary
        wrapMode: Text.WordWrap
    }
    RowLayout {
        visible: step.tour.hasChosen
        spacing: 12
        ProminentGlassButton {
            objectName: "launchButton"
            enabled: step.tour.launchEnabled
            text: step.tour.launchButtonTitle
            contentItem: SymbolLabel {
                symbol: "play.fill"
                text: step.tour.launchButtonTitle
                textSize: TolvaneTheme.textSize.body
                color: TolvaneTheme.white
            }
            onClicked: step.tour.launchChosen()
        }
        GlassPillBadge {
            objectName: "launchHint"
            visible: step.tour.launchHint.text !== undefined
            text: step.tour.launchHint.text !== undefined ? step.tour.launchHint.text : ""
            symbol: step.tour.launchHint.symbol !== undefined ? step.tour.launchHint.symbol : ""
            tint: TolvaneTheme.tint(step.tour.launchHint.tint !== undefined ? step.tour.launchHint.tint : "accent")
        }
    }
}
