pragma ComponentBehavior: Bound

import QtQuick
import Tolvane.Design
import Tolvane.Launch
import Tolvane.Sections
import Tolvane.Shell

// A drawing of the main window for the studio screenshots: the icon rail with the section's destination lit, the
// header with the section's title or its two-section switcher, the launch pill and countdown banner when asked,
// and the section's page. Nothing in it takes input; it is only ever drawn off-screen. The page's starting
// filter, tab or gallery comes with the page models it is given.
Item {
    id: frame

    required property var store
    required property string section
    // Builds the section's page model, with the shot's starting state.
    required property var pageModels
    property bool showShowcaseCountdown: false

    readonly property var destination: RailDestinations.of(section)
    readonly property var headerSections: destination !== null ? destination.sections : []
    readonly property var countdown: store.launchCountdown
    readonly property var levelStatus: store.gamerProfile ? store.gamerProfile.levelStatus : null

    StudioCanvasBackground {
        anchors.fill: parent
    }

    Row {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "shotRail"
            width: 64
            height: parent.height

            Rectangle {
                anchors.fill: parent
                color: TolvaneTheme.ultraThinMaterial
            }
            Rectangle {
                anchors.right: parent.right
                width: 1
                height: parent.height
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
            }

            Column {
                anchors.top: parent.top
                anchors.topMargin: 13
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 0

                Row {
                    objectName: "windowButtons"
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 7
                    Repeater {
                        model: [Qt.rgba(1.0, 0.37, 0.34, 1), Qt.rgba(1.0, 0.74, 0.18, 1), Qt.rgba(0.15, 0.79, 0.25, 1)]
                        Rectangle {
                            required property color modelData
                            width: 11
                            height: 11
                            radius: 5.5
                            color: modelData
                        }
                    }
                }
                Item { width: 1; height: 12 }
                BrandMark {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 30
                }
                Item { width: 1; height: 14 }
                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 5
                    Repeater {
                        model: RailDestinations.all
                        RailIconButton {
                            required property var modelData
                            objectName: "shotRail." + modelData.id
                            destination: modelData
                            active: frame.destination !== null && frame.destination.id === modelData.id
                            reduceMotion: true
                        }
                    }
                }
            }

            Column {
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 0

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 24
                    height: 1
                    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.10)
                }
                Item { width: 1; height: 8 }
                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 4
                    ProfileRailBadge {
                        objectName: "shotProfileBadge"
                        anchors.horizontalCenter: parent.horizontalCenter
                        levelStatus: frame.levelStatus
                    }
                    Repeater {
                        // The gauge is always the lit one.
                        model: ["magnifyingglass", "gauge.with.dots.needle.67percent", "arrow.triangle.2.circlepath",
                                "arrow.up.left.and.arrow.down.right", "ellipsis"]
                        UtilityRailButton {
                            required property string modelData
                            anchors.horizontalCenter: parent.horizontalCenter
                            symbol: modelData
                            active: modelData === "gauge.with.dots.needle.67percent"
                            tint: TolvaneTheme.green
                            reduceMotion: true
                        }
                    }
                }
            }
        }

        Column {
            objectName: "shotMain"
            width: parent.width - 64
            height: parent.height
            spacing: 0

            Item {
                id: header
                objectName: "shotHeader"
                visible: frame.section !== "home"
                width: parent.width
                height: visible ? Math.max(title.implicitHeight, switcher.implicitHeight) + 24 : 0

                Text {
                    id: title
                    objectName: "shotHeaderTitle"
                    visible: frame.headerSections.length === 1
                    anchors.left: parent.left
                    anchors.leftMargin: 24
                    anchors.top: parent.top
                    anchors.topMargin: 14
                    text: StudioSections.title(frame.section)
                    color: TolvaneTheme.primary
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    font.letterSpacing: -0.18
                }
                SectionSwitcher {
                    id: switcher
                    objectName: "shotHeaderSwitcher"
                    visible: frame.headerSections.length > 1
                    anchors.left: parent.left
                    anchors.leftMargin: 24
                    anchors.top: parent.top
                    anchors.topMargin: 14
                    sections: frame.headerSections
                    selectedSection: frame.section
                }
            }

            Item {
                objectName: "shotLaunchRow"
                visible: frame.showShowcaseCountdown
                width: parent.width
                height: visible ? pill.implicitHeight + 22 : 0
                RunningGamePill {
                    id: pill
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.top: parent.top
                    anchors.topMargin: 14
                    title: frame.countdown.gameTitle
                    badgeText: frame.countdown.compactBadgeText
                    stopAvailable: true
                    reduceMotion: true
                }
            }
            Item {
                objectName: "shotCountdownRow"
                visible: frame.showShowcaseCountdown
                width: parent.width
                height: visible ? banner.implicitHeight + 8 : 0
                LaunchCountdownBanner {
                    id: banner
                    x: 24
                    width: parent.width - 48
                    launcher: frame.store.gameLauncher
                    countdown: frame.countdown
                    fullScreenAvailable: frame.store.fullScreen ? true : false
                }
            }

            WorkspaceRoute {
                objectName: "shotRoute"
                width: parent.width
                height: parent.height - header.height - (frame.showShowcaseCountdown
                                                         ? pill.implicitHeight + 22 + banner.implicitHeight + 8 : 0)
                selectedSection: frame.section
                pageModels: frame.pageModels
                reduceMotion: true
            }
        }
    }
}
