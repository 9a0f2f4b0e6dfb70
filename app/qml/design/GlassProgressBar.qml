import QtQuick
import Tolvane.Design

// A thin capsule bar for a fraction done. The fill is never narrower than the bar is high, so a small
// fraction still shows as a round dot; a fraction that is not a finite number counts as 0.
Item {
    id: bar

    property real fraction: 0
    property color tint: TolvaneTheme.accent
    property real barHeight: 6

    readonly property real clamped: isFinite(fraction) ? Math.min(1, Math.max(0, fraction)) : 0
    readonly property real fillWidth: clamped > 0 ? Math.max(barHeight, width * clamped) : 0
    // Whole percent, halves away from zero.
    readonly property string accessibleValue: Math.round(clamped * 100) + " percent"

    implicitHeight: barHeight
    height: barHeight
    Accessible.role: Accessible.ProgressBar
    Accessible.description: accessibleValue

    GlassShape {
        id: track
        width: bar.width
        height: bar.barHeight
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.10))]
    }
    GlassShape {
        id: fill
        visible: bar.clamped > 0
        width: bar.fillWidth
        height: bar.barHeight
        capsule: true
        fillDirection: GlassShape.LeadingToTrailing
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(bar.tint, 0.88)), TolvaneTheme.stop(1, bar.tint)]
    }
}
