import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// A utility control of the rail: its symbol in a 34-point square, highlighted when active or hovered, with a
// tinted dot while active and not spinning. Spinning turns the symbol endlessly, 0.85 s a turn.
T.AbstractButton {
    id: control

    property string utilityID
    property string symbol
    property bool active: false
    property color tint: TolvaneTheme.accent
    property bool spinning: false
    property string helpText
    property bool highlighted: false
    property bool reduceMotion: TolvaneTheme.reduceMotion

    signal hoverEntered()
    signal hoverExited()

    readonly property color fillColor: active ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.10)
                                     : highlighted ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
                                     : TolvaneTheme.clear

    objectName: "utility." + utilityID
    implicitWidth: 34
    implicitHeight: 34
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: helpText
    ToolTip.visible: hovered && helpText.length > 0
    ToolTip.text: helpText
    ToolTip.delay: 600

    onHoveredChanged: hovered ? hoverEntered() : hoverExited()

    background: GlassShape {
        radius: 10
        fillStops: [TolvaneTheme.stop(0, control.fillColor)]
        strokeStops: [TolvaneTheme.stop(0, control.active ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.14)
                                                          : TolvaneTheme.clear)]
        strokeWidth: 0.85
    }

    contentItem: Item {
        SymbolIcon {
            id: glyph
            objectName: "icon"
            anchors.centerIn: parent
            symbol: control.symbol
            size: 13.5
            font.weight: control.active ? Font.DemiBold : Font.Normal
            color: control.active ? TolvaneTheme.primary : TolvaneTheme.secondary

            RotationAnimation on rotation {
                running: control.spinning
                from: 0
                to: 360
                duration: 850
                loops: Animation.Infinite
                onStopped: glyph.rotation = 0
            }
        }
        Rectangle {
            objectName: "activeDot"
            visible: control.active && !control.spinning
            width: 5.5
            height: 5.5
            radius: 2.75
            color: control.tint
            x: parent.width - width - 4
            y: 4
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: 10
    }
}
