import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// One destination of the icon rail: its symbol in a 36-point square, highlighted when active or hovered,
// with an optional status dot at the top trailing corner.
T.AbstractButton {
    id: control

    // An entry of RailDestinations.all.
    required property var destination
    property bool active: false
    // The shell's hovered destination names this one.
    property bool highlighted: false
    property bool reduceMotion: TolvaneTheme.reduceMotion
    // "pulse" (a running game), "green", "orange" or "" for none.
    property string statusDot: ""

    signal hoverEntered()
    signal hoverExited()

    readonly property bool showsHover: highlighted && !active
    readonly property color targetFill: active ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.14)
                                      : showsHover ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
                                      : TolvaneTheme.clear
    // The highlight eases over 0.14 s, unless motion is reduced.
    property color fillColor: targetFill
    Behavior on fillColor {
        enabled: !control.reduceMotion
        ColorAnimation { duration: 140; easing.type: Easing.OutQuad }
    }

    objectName: "rail." + destination.id
    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    scale: showsHover && !reduceMotion ? 1.04 : 1
    Behavior on scale {
        enabled: !control.reduceMotion
        NumberAnimation { duration: 140; easing.type: Easing.OutQuad }
    }

    Accessible.role: Accessible.Button
    Accessible.name: destination.title
    Accessible.selected: active
    ToolTip.visible: hovered
    ToolTip.text: destination.title
    ToolTip.delay: 600

    onHoveredChanged: hovered ? hoverEntered() : hoverExited()

    background: GlassShape {
        radius: 11
        fillStops: [TolvaneTheme.stop(0, control.fillColor)]
        strokeStops: [TolvaneTheme.stop(0, control.active ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.18)
                                                          : TolvaneTheme.clear)]
        strokeWidth: 1
    }

    contentItem: Item {
        SymbolIcon {
            objectName: "icon"
            anchors.centerIn: parent
            symbol: control.active ? control.destination.activeSymbol : control.destination.symbol
            size: 15.5
            font.weight: control.active ? Font.DemiBold : Font.Normal
            color: control.active ? TolvaneTheme.primary : TolvaneTheme.secondary
        }
        PulsingStatusDot {
            objectName: "statusDot"
            visible: control.statusDot === "pulse"
            color: TolvaneTheme.green
            reduceMotion: control.reduceMotion
            x: parent.width - width - 2
            y: 2
        }
        Rectangle {
            objectName: "statusMark"
            visible: control.statusDot === "green" || control.statusDot === "orange"
            width: 6
            height: 6
            radius: 3
            color: control.statusDot === "orange" ? TolvaneTheme.orange : TolvaneTheme.green
            x: parent.width - width - 3
            y: 4
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: 11
    }
}
