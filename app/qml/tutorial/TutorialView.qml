import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The first-run setup tour: the header with the step rail, the step shown (each step replaces the previous one,
// fading in as it rises 10 points unless motion is reduced or screenshots are rendered) and the footer with Back
// and the step's primary control. The tour (app/tutorial) keeps every state the steps touch.
Item {
    id: view

    required property var tour
    // The shared stores the game rows and the launch card draw icons and offline badges from.
    property var artworkStore: null
    property var offlineBadges: null
    property bool reduceMotion: TolvaneTheme.reduceMotion
    // Steps and the rail take their new state at once: motion is reduced, or the tour is drawn for a screenshot.
    readonly property bool still: reduceMotion || TolvaneTheme.disableEntranceAnimations

    objectName: "tutorialView"
    implicitWidth: 760
    implicitHeight: 610
    width: Math.max(700, implicitWidth)
    height: Math.max(540, implicitHeight)

    Component.onCompleted: view.tour.shown()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TourHeader {
            objectName: "tourHeader"
            Layout.fillWidth: true
            tour: view.tour
            reduceMotion: view.still
        }
        CardDivider { opacity: 0.25 / 0.35 }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            StudioCanvasBackground { anchors.fill: parent }
            StudioScrollView {
                objectName: "tourBody"
                anchors.fill: parent
                Item {
                    width: view.width
                    implicitHeight: stepLoader.implicitHeight + 52
                    height: implicitHeight
                    Loader {
                        id: stepLoader
                        objectName: "stepLoader"
                        x: 26
                        width: parent.width - 52
                        sourceComponent: [installStep, measuringStep, profileStep, gameStep, inputStep, hudStep,
                                          launchStep, copyrightStep][view.tour.step]
                        onLoaded: {
                            if (view.still) return
                            stepEntrance.restart()
                        }
                        ParallelAnimation {
                            id: stepEntrance
                            NumberAnimation {
                                target: stepLoader
                                property: "opacity"
                                from: 0
                                to: 1
                                duration: TolvaneTheme.entranceDuration
                                easing.type: Easing.BezierSpline
                                easing.bezierCurve: TolvaneTheme.easeOutCurve
                            }
                            NumberAnimation {
                                target: stepLoader
                                property: "y"
                                from: 36
                                to: 26
                                duration: TolvaneTheme.entranceDuration
                                easing.type: Easing.BezierSpline
                                easing.bezierCurve: TolvaneTheme.easeOutCurve
                            }
                        }
                        y: 26
                    }
                }
            }
        }
        CardDivider { opacity: 0.25 / 0.35 }
        TourFooter {
            objectName: "tourFooter"
            Layout.fillWidth: true
            tour: view.tour
        }
    }

    Component {
        id: installStep
        FirstInstallStep { tour: view.tour } // qmllint disable unqualified
    }
    Component {
        id: measuringStep
        MeasuringStep { tour: view.tour } // qmllint disable unqualified
    }
    Component {
        id: profileStep
        ProfileResultStep { tour: view.tour } // qmllint disable unqualified
    }
    Component {
        id: gameStep
        ChooseGameStep {
            tour: view.tour // qmllint disable unqualified
            artworkStore: view.artworkStore // qmllint disable unqualified
            offlineBadges: view.offlineBadges // qmllint disable unqualified
        }
    }
    Component {
        id: inputStep
        InputStep { tour: view.tour } // qmllint disable unqualified
    }
    Component {
        id: hudStep
        HudCompanionStep { tour: view.tour } // qmllint disable unqualified
    }
    Component {
        id: launchStep
        LaunchStep {
            tour: view.tour // qmllint disable unqualified
            artworkStore: view.artworkStore // qmllint disable unqualified
            offlineBadges: view.offlineBadges // qmllint disable unqualified
        }
    }
    Component {
        id: copyrightStep
        CopyrightStep { tour: view.tour } // qmllint disable unqualified
    }
}
