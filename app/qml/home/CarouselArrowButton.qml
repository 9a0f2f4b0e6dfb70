import QtQuick
import Tolvane.Design

// One of the spotlight's two arrows: a white chevron on a dark circle.
RoundIconButton {
    property bool previous: true

    objectName: previous ? "previousSpotlight" : "nextSpotlight"
    symbol: previous ? "chevron.left" : "chevron.right"
    side: 30
    fill: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.46)
    accessibleName: previous ? "Previous Spotlight Game" : "Next Spotlight Game"
}
