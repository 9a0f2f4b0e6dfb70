import QtQuick
import Tolvane.Design

// An item whose descendants' text fields and combo boxes take their colours from the design's scheme instead of
// the desktop's palette, so a scheme forced on the design (the studio screenshots) reaches them too. Their
// surfaces are the window colour tinted with the primary colour; the roles the switches draw their knobs and
// tracks with are left to the desktop.
Item {
    readonly property color surface: TolvaneTheme.windowBackground

    function tinted(amount) { return Qt.tint(surface, TolvaneTheme.withAlpha(TolvaneTheme.primary, amount)) }

    palette.base: tinted(0.06)
    palette.alternateBase: tinted(0.1)
    palette.text: TolvaneTheme.primary
    palette.button: tinted(0.1)
    palette.buttonText: TolvaneTheme.primary
    palette.brightText: TolvaneTheme.white
    palette.highlight: TolvaneTheme.accent
    palette.highlightedText: TolvaneTheme.white
    palette.link: TolvaneTheme.accent
    palette.linkVisited: TolvaneTheme.purple
    palette.toolTipBase: tinted(0.12)
    palette.toolTipText: TolvaneTheme.primary
}
