import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// The gamer profile badge of the rail: the profile symbol with the player's level in a chip at its bottom
// trailing corner, unless the level is hidden. The level shown is the Steam player level when known (0
// included), else the local level.
T.AbstractButton {
    id: control

    // The profile's level status: { level, totalXP, steamPlayerLevel (a number or null) }; null while none.
    property var levelStatus: null
    property bool levelHidden: false
    property bool highlighted: false

    signal hoverEntered()
    signal hoverExited()

    readonly property bool hasLevel: levelStatus !== null && levelStatus !== undefined
    readonly property int shownLevel: !hasLevel ? 0
                                    : (levelStatus.steamPlayerLevel !== null && levelStatus.steamPlayerLevel !== undefined)
                                      ? levelStatus.steamPlayerLevel : levelStatus.level
    readonly property bool showsChip: hasLevel && !levelHidden
    readonly property string helpText: showsChip
        ? "Gamer Profile · Level " + shownLevel + " (" + levelStatus.totalXP + " pts)"
        : levelHidden ? "Gamer Profile & Saves Vault (Level Hidden)" : "Gamer Profile & Saves Vault"
    readonly property string accessibilityLabel: showsChip ? "Gamer Profile, Level " + shownLevel
                                                           : "Gamer Profile and Saves Vault"

    objectName: "utility.profile"
    implicitWidth: 34
    implicitHeight: 34
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: accessibilityLabel
    ToolTip.visible: hovered
    ToolTip.text: helpText
    ToolTip.delay: 600

    onHoveredChanged: hovered ? hoverEntered() : hoverExited()

    background: GlassShape {
        radius: 10
        fillStops: [TolvaneTheme.stop(0, control.highlighted ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
                                                             : TolvaneTheme.clear)]
    }

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: "person.crop.circle"
            size: 14.5
            font.weight: control.highlighted ? Font.DemiBold : Font.Normal
            color: control.highlighted ? TolvaneTheme.primary : TolvaneTheme.secondary
        }
        Item {
            objectName: "levelChip"
            visible: control.showsChip
            width: Math.max(15, chipText.implicitWidth + 8)
            height: 13
            x: parent.width - width - 1
            y: parent.height - height - 1

            GlassShape {
                anchors.fill: parent
                capsule: true
                fillStops: [TolvaneTheme.stop(0, TolvaneTheme.regularMaterial)]
                strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22))]
                strokeWidth: 0.75
            }
            Text {
                id: chipText
                objectName: "levelText"
                anchors.centerIn: parent
                text: control.shownLevel
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: 9
                font.weight: Font.Bold
                color: TolvaneTheme.primary
            }
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: 10
    }
}
