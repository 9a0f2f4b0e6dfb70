import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The archived runs, newest first: game, engine, profile, frames and time, with the average in its band's colour
// and the 1% low.
PageCard {
    id: card

    required property var model

    RowLayout {
        Column {
            spacing: 2
            PageText { text: "Recorded Session History"; textStyle: "headline" }
            PageText {
                text: UserText.platformWording("Archived Metal HUD runs saved automatically for comparison")
                textStyle: "caption"
                color: TolvaneTheme.secondary
            }
        }
        Item { Layout.fillWidth: true }
        PageText {
            objectName: "sessionCount"
            text: card.model.sessionCountText
            textStyle: "caption"
            color: TolvaneTheme.secondary
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22 * 0.35)
    }
    PageText {
        objectName: "sessionsEmpty"
        visible: card.model.sessionRows.length === 0
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        text: "Completed sessions will be recorded here automatically."
        textStyle: "callout"
        color: TolvaneTheme.secondary
    }
    Repeater {
        model: card.model.sessionRows
        Rectangle {
            id: session
            required property var modelData
            objectName: "sessionRow"
            Layout.fillWidth: true
            implicitHeight: rowLayout.implicitHeight + 16
            radius: 12
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.035)
            border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05)
            border.width: 1
            RowLayout {
                id: rowLayout
                x: 10
                y: 8
                width: parent.width - 20
                spacing: 10
                ColumnLayout {
                    spacing: 3
                    Layout.fillWidth: true
                    Row {
                        spacing: 8
                        PageText {
                            text: session.modelData.gameName
                            textStyle: "callout"
                            font.weight: Font.DemiBold
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Rectangle {
                            implicitWidth: engineText.implicitWidth + 14
                            implicitHeight: engineText.implicitHeight + 4
                            radius: height / 2
                            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
                            anchors.verticalCenter: parent.verticalCenter
                            PageText {
                                id: engineText
                                anchors.centerIn: parent
                                text: session.modelData.engineName
                                textStyle: "caption2"
                                font.weight: Font.Medium
                                color: TolvaneTheme.secondary
                            }
                        }
                    }
                    PageText {
                        Layout.fillWidth: true
                        text: session.modelData.detail
                        textStyle: "caption"
                        color: TolvaneTheme.secondary
                        elide: Text.ElideRight
                    }
                }
                ColumnLayout {
                    spacing: 1
                    PageText {
                        objectName: "sessionAverage"
                        Layout.alignment: Qt.AlignRight
                        text: session.modelData.average
                        textStyle: "callout"
                        font.weight: Font.DemiBold
                        color: TolvaneTheme.tint(session.modelData.averageTint)
                    }
                    PageText {
                        Layout.alignment: Qt.AlignRight
                        text: "Average"
                        textStyle: "caption2"
                        color: TolvaneTheme.secondary
                    }
                }
                ColumnLayout {
                    spacing: 1
                    PageText {
                        Layout.alignment: Qt.AlignRight
                        text: session.modelData.low1
                        textStyle: "callout"
                        font.weight: Font.Medium
                    }
                    PageText {
                        Layout.alignment: Qt.AlignRight
                        text: "1% Low"
                        textStyle: "caption2"
                        color: TolvaneTheme.secondary
                    }
                }
            }
        }
    }
}
