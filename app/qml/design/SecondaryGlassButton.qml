import QtQuick
import Tolvane.Design

// Ordinary actions: frosted and neutral, bordered by the theme's rim. Its shadow stays when disabled.
GlassButton {
    labelWeight: Font.Medium
    labelColor: TolvaneTheme.primary
    horizontalPadding: 14
    verticalPadding: 7.5
    fillStops: [TolvaneTheme.stop(0, TolvaneTheme.ultraThinMaterial)]
    sheenStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, hoverMix(0.03, 0.08)))]
    borderStops: TolvaneTheme.specularRim(hoverMix(0.95, 1.3))
    borderDirection: GlassShape.TopLeadingToBottomTrailing
    shadowColor: TolvaneTheme.withAlpha(TolvaneTheme.black, hoverMix(0.08, 0.14))
    shadowRadius: hoverMix(3, 6)
    shadowOffset: 1
    disabledOpacity: 0.48
}
