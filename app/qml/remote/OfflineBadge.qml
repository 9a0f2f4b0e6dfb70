import QtQuick
import QtQuick.Controls
import Tolvane.Design

// One Steam game's offline verdict as a small capsule: symbol and label in the verdict's colour on a capsule of
// that colour at 12 %, the verdict's note as hover help. `badges` is the application's OfflineBadges; without it
// the verdict reads as unknown. Reading its version redraws the badge when the catalogue learns verdicts.
Item {
    id: badge

    property var badges: null
    property real appID: 0

    readonly property var shown: {
        const source = badge.badges
        // The version is read so that the binding follows it.
        if (source && source.version >= 0) return source.badge(badge.appID)
        return { symbol: "questionmark.circle", label: "Offline: unknown", tone: "secondary", help: "" }
    }
    readonly property color tint: TolvaneTheme.tint(shown.tone)

    objectName: "offlineBadge"
    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: TolvaneTheme.withAlpha(badge.tint, 0.12)
    }
    Row {
        id: row
        x: 7
        y: 3
        spacing: 4

        SymbolIcon {
            objectName: "offlineBadgeSymbol"
            symbol: badge.shown.symbol
            size: 9
            font.weight: Font.DemiBold
            color: badge.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "offlineBadgeLabel"
            text: badge.shown.label
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption2
            font.weight: Font.Medium
            color: badge.tint
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered && badge.shown.help !== ""
    ToolTip.text: badge.shown.help
    ToolTip.delay: 600
}
