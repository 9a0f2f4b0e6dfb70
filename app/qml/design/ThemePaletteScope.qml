import QtQuick
import Tolvane.Design

// An item whose descendants' text fields, combo boxes and switches take their colours from the design's scheme
// instead of the desktop's palette, so a scheme forced on the design (the studio screenshots) reaches them too.
// Their surfaces are the window colour tinted with the primary colour; a switch that is on shows the accent on
// its track, one that is off a shade of the window, and its knob stays the desktop's.
Item {
    readonly property color surface: TolvaneTheme.windowBackground

    function tinted(amount) { return Qt.tint(surface, TolvaneTheme.withAlpha(TolvaneTheme.primary, amount)) }

    palette.base: tinted(0.06)
    palette.alternateBase: tinted(0.1)
    palette.text: TolvaneTheme.primary
    palette.button: tinted(0.1)
    palette.buttonText: TolvaneTheme.primary
    palette.brightText: TolvaneTheme.white
    palette.midlight: tinted(0.16)
    palette.mid: tinted(0.3)
    palette.dark: TolvaneTheme.accent
    palette.highlight: TolvaneTheme.accent
    palette.highlightedText: TolvaneTheme.white
    palette.link: TolvaneTheme.accent
    palette.linkVisited: TolvaneTheme.purple
    palette.toolTipBase: tinted(0.12)
    palette.toolTipText: TolvaneTheme.primary
}
