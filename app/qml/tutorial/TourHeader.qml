import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The tour's header: the mark, the title and the line naming the current step, "Skip to Studio", and the rail of
// the eight steps, each of which goes straight to its step.
ConcealingMaterial {
    id: header

    required property var tour
    // Step changes move the rail at once instead of easing it into place.
    property bool reduceMotion: TolvaneTheme.reduceMotion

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
            // One item a step, kept across step changes so that each can ease into its new state.
            Repeater {
                model: header.tour.stepCount
                Row {
                    id: railEntry
                    required property int index
                    readonly property var modelData: header.tour.railItems[railEntry.index] // qmllint disable unqualified
                    spacing: 4
                    AbstractButton {
                        id: railItem
                        objectName: "railItem" + railEntry.index
                        readonly property bool current: railEntry.modelData.state === "current"
                        readonly property bool done: railEntry.modelData.state === "done"
                        property color foreground: current ? TolvaneTheme.white
                                                          : done ? TolvaneTheme.accent : TolvaneTheme.secondary
                        // 1 on the current step, 0 elsewhere; a step change moves it with the page's entrance,
                        // widening the new current item to show its name and narrowing the old one.
                        property real reveal: current ? 1 : 0
                        Behavior on reveal {
                            enabled: !header.reduceMotion // qmllint disable unqualified
                            NumberAnimation {
                                duration: TolvaneTheme.entranceDuration
                                easing.type: Easing.BezierSpline
                                easing.bezierCurve: TolvaneTheme.easeOutCurve
                            }
                        }
                        Behavior on foreground {
                            enabled: !header.reduceMotion // qmllint disable unqualified
                            ColorAnimation {
                                duration: TolvaneTheme.entranceDuration
                                easing.type: Easing.BezierSpline
                                easing.bezierCurve: TolvaneTheme.easeOutCurve
                            }
                        }
                        text: railEntry.modelData.text
                        implicitWidth: railSymbol.implicitWidth + reveal * (itemRow.spacing + railName.implicitWidth)
                                       + 2 * (6 + 3 * reveal)
                        implicitHeight: itemRow.implicitHeight + 10
                        background: Item {
                            GlassShape {
                                anchors.fill: parent
                                opacity: 1 - railItem.reveal
                                capsule: true
                                fillStops: [TolvaneTheme.stop(0, railItem.done
                                                                 ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
                                                                 : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05))]
                            }
                            GlassShape {
                                anchors.fill: parent
                                opacity: railItem.reveal
                                capsule: true
                                fillStops: [TolvaneTheme.stop(0, TolvaneTheme.accent),
                                            TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.84))]
                            }
                            FocusRing {
                                shown: railItem.visualFocus
                                controlRadius: parent.height / 2
                            }
                        }
                        contentItem: Item {
                            clip: railItem.reveal > 0 && railItem.reveal < 1
                            Row {
                                id: itemRow
                                x: 6 + 3 * railItem.reveal
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                SymbolIcon {
                                    id: railSymbol
                                    symbol: railEntry.modelData.symbol
                                    size: 9
                                    font.weight: Font.Bold
                                    color: railItem.foreground
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                PageText {
                                    id: railName
                                    objectName: "railName"
                                    visible: railItem.reveal > 0
                                    opacity: railItem.reveal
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
