import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The telemetry workspace: the header, the HUD switches with the logs and refresh buttons, then either the last
// run's figures, charts and advice or the empty card, and always the archived runs. Every rule and text comes
// from the page's model (TelemetryWorkspaceModel).
Item {
    id: page

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion

    StudioScrollView {
        anchors.fill: parent

        ColumnLayout {
            x: 24
            y: 20
            width: parent.width - 48
            spacing: 20

            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                RowLayout {
                    width: parent.width
                    spacing: 10
                    Row {
                        spacing: 8
                        PageText {
                            text: "Performance Telemetry"
                            font.pixelSize: 24
                            font.bold: true
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        InfoPointButton {
                            title: UserText.platformWording("Metal Frame Telemetry")
                            message: UserText.platformWording("Real Metal HUD frame pacing captured silently from your CrossOver sessions. Warm-up frames and pauses over 500 ms are excluded automatically so 1% and 0.1% lows reflect real gameplay.")
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Rectangle {
                        objectName: "headerBadge"
                        visible: page.model.hasTelemetry
                        implicitWidth: badgeText.implicitWidth + 22
                        implicitHeight: badgeText.implicitHeight + 12
                        radius: height / 2
                        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05)
                        PageText {
                            id: badgeText
                            objectName: "headerBadgeText"
                            anchors.centerIn: parent
                            text: page.model.headerBadge
                            textStyle: "caption"
                            font.weight: Font.DemiBold
                            color: TolvaneTheme.secondary
                        }
                    }
                }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.08
                PageCard {
                    width: parent.width
                    RowLayout {
                        spacing: 14
                        LabeledSwitch {
                            objectName: "hudOverlaySwitch"
                            label: "HUD Overlay"
                            checked: page.model.hudVisible
                            onToggledTo: value => page.model.setHUDVisible(value)
                        }
                        Rectangle {
                            implicitWidth: 1
                            implicitHeight: 22
                            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22 * 0.35)
                        }
                        LabeledSwitch {
                            objectName: "compactCornerSwitch"
                            label: "Compact Corner"
                            checked: page.model.hudCompact
                            onToggledTo: value => page.model.setHUDCompact(value)
                        }
                        Item { Layout.fillWidth: true; Layout.minimumWidth: 10 }
                        SecondaryGlassButton {
                            objectName: "logsButton"
                            text: "Logs"
                            contentItem: SymbolLabel {
                                symbol: "folder"
                                text: "Logs"
                                textSize: TolvaneTheme.textSize.callout
                                weight: Font.Medium
                            }
                            onClicked: page.model.openLogsFolder()
                        }
                        ProminentGlassButton {
                            objectName: "refreshButton"
                            enabled: !page.model.isRefreshing
                            text: "Refresh"
                            contentItem: Row {
                                spacing: 4
                                Spinner {
                                    visible: page.model.isRefreshing
                                    running: visible
                                    implicitWidth: 14
                                    implicitHeight: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                SymbolLabel {
                                    symbol: page.model.isRefreshing ? "" : "arrow.triangle.2.circlepath"
                                    text: "Refresh"
                                    textSize: TolvaneTheme.textSize.callout
                                    color: TolvaneTheme.white
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            onClicked: page.model.refresh()
                        }
                    }
                }
            }
            TLEntrance {
                objectName: "emptyTelemetry"
                visible: !page.model.hasTelemetry
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.16
                EmptyTelemetryCard { width: parent.width; model: page.model }
            }
            TLEntrance {
                objectName: "kpiSection"
                visible: page.model.hasTelemetry
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.16
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        PageText { text: "Latest Session"; textStyle: "headline" }
                        Item { Layout.fillWidth: true }
                        PageText {
                            objectName: "steadyFrames"
                            text: page.model.steadyFramesText
                            textStyle: "caption"
                            color: TolvaneTheme.secondary
                        }
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        columns: 6
                        columnSpacing: 12
                        rowSpacing: 12
                        Repeater {
                            model: page.model.kpiCards
                            KpiCard {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.minimumWidth: 10
                                title: modelData.title
                                value: modelData.value
                                unit: modelData.unit
                                tint: TolvaneTheme.tint(modelData.tint)
                            }
                        }
                    }
                }
            }
            TLEntrance {
                objectName: "chartsSection"
                visible: page.model.hasTelemetry
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.24
                GridLayout {
                    id: charts
                    width: parent.width
                    columns: width >= 2 * 400 + 14 ? 2 : 1
                    columnSpacing: 14
                    rowSpacing: 14
                    FpsTimelineCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        model: page.model
                    }
                    FrameTimeDistributionCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        model: page.model
                    }
                }
            }
            TLEntrance {
                objectName: "adviceSection"
                visible: page.model.hasTelemetry && page.model.showsAdvice
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.28
                AutoTuneAdviceCard { width: parent.width; model: page.model }
            }
            TLEntrance {
                Layout.fillWidth: true
                reduceMotion: page.reduceMotion
                delay: 0.32
                SessionHistoryCard { width: parent.width; model: page.model }
            }
            Item { implicitHeight: 20 }
        }
    }
}
