import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// Shown while there is no last run: what records one, and a button that reads the launch log again.
CardSurface {
    id: card

    required property var model

    radius: 18
    implicitHeight: column.implicitHeight + 72

    ColumnLayout {
        id: column
        x: 20
        y: 36
        width: card.width - 40
        spacing: 10
        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            symbol: "waveform.path.ecg"
            size: 36
            font.weight: Font.Light
            color: TolvaneTheme.secondary
        }
        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 6
            PageText {
                text: "No Session Telemetry Yet"
                textStyle: "title3"
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
            InfoPointButton {
                title: UserText.platformWording("Automatic Metal HUD Logging")
                message: UserText.platformWording("Apple Metal HUD logging (MTL_HUD_LOG_ENABLED = 1) runs silently on every CrossOver launch, even when the on-screen counter is hidden. Close a game session to populate your FPS timeline, 1% / 0.1% lows, and frame-time chart.")
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        PageText {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 460
            text: UserText.platformWording("Play a CrossOver session and close the game to see FPS and frame pacing here.")
            textStyle: "callout"
            color: TolvaneTheme.secondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        SecondaryGlassButton {
            objectName: "checkLogButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Check Log"
            contentItem: SymbolLabel {
                symbol: "arrow.triangle.2.circlepath"
                text: "Check Log"
                textSize: TolvaneTheme.textSize.callout
                weight: Font.Medium
            }
            onClicked: card.model.checkLog()
        }
    }
}
