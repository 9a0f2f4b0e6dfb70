pragma Singleton
import QtQuick
import Tolvane.Design

// The design system's shared motion, colours by role and rim gradient. Every size is a constant at its
// point of use; every colour is a role below at an opacity fixed where it is used.
QtObject {
    id: theme

    // Motion: ease-out curves shared by hover, press and entrance.
    readonly property int hoverDuration: 120
    readonly property int pressDuration: 150
    readonly property int entranceDuration: 300
    readonly property var easeOutCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]

    // Process-wide switches, written only around an off-screen screenshot run.
    property bool disableEntranceAnimations: false
    property bool disableScrollViewsForSnapshot: false

    // The accessibility setting to reduce motion (Qt gives no reading of the desktop's own setting, so it
    // is off until set), and the desktop's colour scheme, followed as it changes.
    property bool reduceMotion: false
    property bool darkScheme: DesktopAppearance.darkScheme

    // Colours by role, for the current scheme.
    readonly property color accent: darkScheme ? "#0a84ff" : "#007aff"
    readonly property color primary: darkScheme ? "#ffffff" : "#000000"
    readonly property color secondary: Qt.rgba(primary.r, primary.g, primary.b, darkScheme ? 0.55 : 0.5)
    readonly property color windowBackground: darkScheme ? "#1e1e1e" : "#ececec"
    readonly property color indigo: darkScheme ? "#5e5ce6" : "#5856d6"
    readonly property color cyan: darkScheme ? "#64d2ff" : "#32ade6"
    readonly property color red: darkScheme ? "#ff453a" : "#ff3b30"
    readonly property color green: darkScheme ? "#32d74b" : "#28cd41"
    readonly property color orange: darkScheme ? "#ff9f0a" : "#ff9500"
    readonly property color blue: darkScheme ? "#0a84ff" : "#007aff"
    readonly property color yellow: darkScheme ? "#ffd60a" : "#ffcc00"
    readonly property color purple: darkScheme ? "#bf5af2" : "#af52de"
    readonly property color teal: darkScheme ? "#40c8e0" : "#30b0c7"
    readonly property color mint: darkScheme ? "#66d4cf" : "#00c7be"
    readonly property color pink: darkScheme ? "#ff375f" : "#ff2d55"
    readonly property color tertiary: Qt.rgba(primary.r, primary.g, primary.b, darkScheme ? 0.25 : 0.26)
    readonly property color white: "#ffffff"
    readonly property color black: "#000000"
    readonly property color clear: "transparent"

    // Frosted materials are drawn as translucent window colour: a blur needs shader effects, which the
    // software renderer does not have.
    readonly property color ultraThinMaterial: withAlpha(windowBackground, darkScheme ? 0.42 : 0.5)
    readonly property color regularMaterial: withAlpha(windowBackground, darkScheme ? 0.7 : 0.75)
    // A bar over scrolling content (a sheet's header and footer): the text under it must not read through.
    readonly property color concealingMaterial: withAlpha(windowBackground, 0.97)

    // The one look of a disabled control, or of a row disabled with its control: dimmed as a whole.
    readonly property real disabledOpacity: 0.45

    // Text sizes by style.
    readonly property var textSize: ({ "title": 22, "title2": 17, "title3": 15, "headline": 13, "body": 13,
                                       "callout": 12, "subheadline": 11, "footnote": 10, "caption": 10,
                                       "caption2": 10 })
    readonly property string fontFamily: "Inter"

    function enabledOpacity(enabled) {
        return enabled ? 1 : disabledOpacity
    }

    function withAlpha(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha)
    }

    // The rim highlight of glass controls and surfaces: top-leading to bottom-trailing through white at
    // 0.24 x i, white at 0.07 x i and the primary colour at 0.05 x i.
    function specularRim(intensity) {
        return [
            { "position": 0.0, "color": withAlpha(white, 0.24 * intensity) },
            { "position": 0.5, "color": withAlpha(white, 0.07 * intensity) },
            { "position": 1.0, "color": withAlpha(primary, 0.05 * intensity) }
        ]
    }

    // A colour by its name in this theme ("green", "secondary", ...); the primary colour for an unknown name.
    function tint(name) {
        const colour = theme[name]
        return colour !== undefined && typeof colour !== "function" ? colour : primary
    }

    function stop(position, colour) {
        return { "position": position, "color": colour }
    }
}
