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
    sheenStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, hoverMix(0.16, 0.24))),
                 TolvaneTheme.stop(1, TolvaneTheme.clear)]
    borderStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.42)),
                  TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.10))]
    shadowColor: enabled ? TolvaneTheme.withAlpha(TolvaneTheme.accent, hoverMix(0.34, 0.48)) : TolvaneTheme.clear
    shadowRadius: hoverMix(8, 12)
    shadowOffset: hoverMix(3, 4)
    disabledOpacity: 0.5
}
