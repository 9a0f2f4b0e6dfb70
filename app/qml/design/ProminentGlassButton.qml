import QtQuick
import Tolvane.Design

// The main action of a panel: filled with the accent colour.
GlassButton {
    labelWeight: Font.DemiBold
    labelColor: TolvaneTheme.white
    horizontalPadding: 16
    verticalPadding: 8
    fillStops: [TolvaneTheme.stop(0, TolvaneTheme.accent),
                TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.84))]
    sheenDirection: GlassShape.TopToCenter
    sheenStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, isHovered ? 0.24 : 0.16)),
                 TolvaneTheme.stop(1, TolvaneTheme.clear)]
    borderStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.42)),
                  TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.10))]
    shadowColor: enabled ? TolvaneTheme.withAlpha(TolvaneTheme.accent, isHovered ? 0.48 : 0.34) : TolvaneTheme.clear
    shadowRadius: isHovered ? 12 : 8
    shadowOffset: isHovered ? 4 : 3
    disabledOpacity: 0.5
}
