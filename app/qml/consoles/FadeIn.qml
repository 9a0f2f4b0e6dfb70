import QtQuick
import Tolvane.Design

// The page's ease-out of an item coming in: its opacity from 0 to 1.
NumberAnimation {
    property: "opacity"
    from: 0
    to: 1
    easing.type: Easing.BezierSpline
    easing.bezierCurve: TolvaneTheme.easeOutCurve
}
