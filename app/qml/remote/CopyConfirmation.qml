import QtQuick
import Tolvane.Design

// How far a copy control has turned into its confirmation: 0 offers the copy, 1 shows it done. The turn, both
// ways, eases out over the shared hover time; with reduce motion it is immediate.
QtObject {
    id: confirmation

    property bool copied: false
    property bool reduceMotion: TolvaneTheme.reduceMotion
    property real amount: copied ? 1 : 0

    Behavior on amount {
        enabled: !confirmation.reduceMotion
        NumberAnimation {
            duration: TolvaneTheme.hoverDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: TolvaneTheme.easeOutCurve
        }
    }
}
