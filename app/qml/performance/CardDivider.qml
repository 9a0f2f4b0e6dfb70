import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The faint rule between the parts of a card.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.22 * 0.35)
}
