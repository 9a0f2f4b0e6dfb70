import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The tour's header: the mark, the title and the line naming the current step, "Skip to Studio", and the rail of
// the eight steps, each of which goes straight to its step.
Rectangle {
    id: header

    required property var tour

    color: TolvaneTheme.ultraThinMaterial
    implicitHeight: column.implicitHeight + 28

    ColumnLayout {
        id: column
        x: 22
        y: 14
        width: header.width - 44
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            BrandMark { size: 30 }
            Column {
                spacing: 1
                PageText {
                    text: "Tolvane Studio Setup"
                    font.pixelSize: 15
                    font.bold: true
                    font.letterSpacing: -0.18
                }
                PageText {
                    objectName: "headerLine"
                    text: header.tour.headerLine
                    textStyle: "caption2"
                    color: TolvaneTheme.secondary
                }
            }
            Item { Layout.fillWidth: true }
            SecondaryGlassButton {
                objectName: "skipToStudio"
                text: "Skip to Studio"
                horizontalPadding: 10
                verticalPadding: 4
                font.pixelSize: TolvaneTheme.textSize.caption
                onClicked: header.tour.finish()
            }
        }
        Row {
            objectName: "stepRail"
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: header.tour.railItems
                Row {
                    id: railEntry
                    required property var modelData
                    required property int index
                    spacing: 4
                    AbstractButton {
                        id: railItem
                        objectName: "railItem" + railEntry.index
                        readonly property bool current: railEntry.modelData.state === "current"
                        readonly property bool done: railEntry.modelData.state === "done"
                        readonly property color foreground: current ? TolvaneTheme.white
                                                          : done ? TolvaneTheme.accent : TolvaneTheme.secondary
                        text: railEntry.modelData.text
                        implicitWidth: itemRow.implicitWidth + 2 * (current ? 9 : 6)
                        implicitHeight: itemRow.implicitHeight + 10
                        background: GlassShape {
                            capsule: true
                            fillStops: railItem.current
                                ? [TolvaneTheme.stop(0, TolvaneTheme.accent),
                                   TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.84))]
                                : [TolvaneTheme.stop(0, railItem.done ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
                                                                      : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05))]
                        }
                        contentItem: Item {
                            Row {
                                id: itemRow
                                anchors.centerIn: parent
                                spacing: 4
                                SymbolIcon {
                                    symbol: railEntry.modelData.symbol
                                    size: 9
                                    font.weight: Font.Bold
                                    color: railItem.foreground
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                PageText {
                                    visible: railItem.current
                                    text: railEntry.modelData.text
                                    textStyle: "caption2"
                                    font.weight: Font.DemiBold
                                    color: railItem.foreground
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                        }
                        onClicked: header.tour.go(railEntry.index) // qmllint disable unqualified
                    }
                    SymbolIcon {
                        visible: railEntry.index < header.tour.stepCount - 1 // qmllint disable unqualified
                        symbol: "chevron.right"
                        size: 7
                        font.weight: Font.Bold
                        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
