import QtQuick
import Tolvane.Design

// Actions that remove or stop something: filled red.
GlassButton {
    labelWeight: Font.DemiBold
    labelColor: TolvaneTheme.white
    horizontalPadding: 14
    verticalPadding: 7.5
    fillStops: [TolvaneTheme.stop(0, TolvaneTheme.red),
                TolvaneTheme.stop(1, TolvaneTheme.withAlpha(TolvaneTheme.red, 0.86))]
    sheenStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, hoverMix(0.06, 0.14)))]
    borderStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.28))]
    shadowColor: enabled ? TolvaneTheme.withAlpha(TolvaneTheme.red, hoverMix(0.28, 0.42)) : TolvaneTheme.clear
    shadowRadius: 8
    shadowOffset: 3
    disabledOpacity: 0.5
}
