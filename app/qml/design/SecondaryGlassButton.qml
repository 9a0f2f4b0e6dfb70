import QtQuick
import Tolvane.Design

// Ordinary actions: frosted and neutral. Its shadow stays when disabled.
GlassButton {
    labelWeight: Font.Medium
    labelColor: TolvaneTheme.primary
    horizontalPadding: 14
    verticalPadding: 7.5
    fillStops: [TolvaneTheme.stop(0, TolvaneTheme.ultraThinMaterial)]
    sheenStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, isHovered ? 0.08 : 0.03))]
    borderStops: TolvaneTheme.specularRim(isHovered ? 1.3 : 0.95)
    shadowColor: TolvaneTheme.withAlpha(TolvaneTheme.black, isHovered ? 0.14 : 0.08)
    shadowRadius: isHovered ? 6 : 3
    shadowOffset: 1
    disabledOpacity: 0.48
}
