import QtQuick
import Tolvane.Design

// A hairline in the primary colour at a low opacity.
Rectangle {
    property real strength: 0.22

    height: 1
    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, strength * 0.5)
}
