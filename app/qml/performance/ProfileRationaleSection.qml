import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The game profile derived from the run on show: one tile per figure and the reason for each choice, or a line
// that says how to get one.
PageCard {
    id: card

    required property var model
    readonly property bool showsProfile: model.profileTiles.length > 0

    PageText {
        text: "Computed Baseline Profile"
        textStyle: "headline"
        font.weight: Font.DemiBold
    }
    GridLayout {
        objectName: "profileTiles"
        visible: card.showsProfile
        Layout.fillWidth: true
        columns: Math.max(1, Math.floor((card.width - 28 + 10) / 160))
        columnSpacing: 10
        rowSpacing: 10
        Repeater {
            model: card.model.profileTiles
            Rectangle {
                id: profileTile
                required property var modelData
                Layout.fillWidth: true
                implicitHeight: tile.implicitHeight + 20
                radius: 12
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.045)
                border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
                border.width: 1
                Column {
                    id: tile
                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: 4
                    PageText {
                        text: profileTile.modelData.label
                        textStyle: "caption2"
                        font.weight: Font.DemiBold
                        color: TolvaneTheme.secondary
                    }
                    PageText {
                        objectName: "profileValue"
                        width: parent.width
                        text: profileTile.modelData.value
                        textStyle: "callout"
                        font.bold: true
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
    ColumnLayout {
        objectName: "rationale"
        visible: card.showsProfile && card.model.profileNotes.length > 0
        Layout.fillWidth: true
        spacing: 8
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 2
            Layout.bottomMargin: 2
            implicitHeight: 1
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22 * 0.5)
        }
        PageText {
            text: "Why Every Value Was Chosen"
            textStyle: "subheadline"
            font.weight: Font.DemiBold
        }
        Repeater {
            model: card.model.profileNotes
            Rectangle {
                id: note
                required property string modelData
                required property int index
                Layout.fillWidth: true
                implicitHeight: noteRow.implicitHeight + 20
                radius: 12
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.035)
                RowLayout {
                    id: noteRow
                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 10
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 20
                        implicitHeight: 20
                        radius: 10
                        color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.13)
                        PageText {
                            anchors.centerIn: parent
                            text: note.index + 1
                            textStyle: "caption2"
                            font.bold: true
                            color: TolvaneTheme.accent
                        }
                    }
                    PageText {
                        objectName: "noteText"
                        Layout.fillWidth: true
                        text: note.modelData
                        textStyle: "callout"
                        wrapMode: Text.WordWrap
                        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.88)
                    }
                }
            }
        }
    }
    RowLayout {
        objectName: "profileEmptyState"
        visible: !card.showsProfile
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 12
        SymbolIcon {
            symbol: "slider.horizontal.3"
            size: TolvaneTheme.textSize.title2
            color: TolvaneTheme.secondary
        }
        Column {
            spacing: 2
            PageText {
                text: "No Profile Computed Yet"
                textStyle: "callout"
                font.weight: Font.DemiBold
            }
            PageText {
                text: UserText.platformWording("Click Run Benchmark above to measure this Mac and explain every resolution, upscaler, quality, and refresh decision.")
                textStyle: "caption"
                color: TolvaneTheme.secondary
            }
        }
    }
}
