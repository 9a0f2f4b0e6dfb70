import QtQuick
import Tolvane.Design

// The page's ease-out of 0.15 s for a colour of a tab or a toggle changing.
ColorAnimation {
    duration: 150
    easing.type: Easing.BezierSpline
    easing.bezierCurve: TolvaneTheme.easeOutCurve
}
