import QtQuick
import QtQuick.Templates as T
import Tolvane.Design

// The header's search field: the magnifying glass, the query and, while there is something to clear, the
// clear button.
Item {
    id: capsule

    property string query
    property bool overlayShown: false
    property alias fieldFocused: field.focus
    readonly property alias field: field
    readonly property bool showsClearButton: query.length > 0 || overlayShown

    signal queryEdited(string query)
    signal cleared()

    objectName: "searchCapsule"
    implicitWidth: row.implicitWidth + 22
    implicitHeight: row.implicitHeight + 12

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.ultraThinMaterial)]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.11))]
        strokeWidth: 1
    }
    Row {
        id: row
        x: 11
        y: 6
        spacing: 6
        SymbolIcon {
            symbol: "magnifyingglass"
            size: TolvaneTheme.textSize.caption
            color: TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        TextInput {
            id: field
            objectName: "searchField"
            width: 190
            text: capsule.query
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.callout
            color: TolvaneTheme.primary
            selectionColor: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.5)
            clip: true
            anchors.verticalCenter: parent.verticalCenter
            onTextEdited: capsule.queryEdited(text)

            Text {
                objectName: "searchPlaceholder"
                visible: field.text.length === 0
                text: "Search games…"
                font: field.font
                color: TolvaneTheme.secondary
            }
        }
        T.AbstractButton {
            id: clearSearchButton
            objectName: "clearSearch"
            visible: capsule.showsClearButton
            implicitWidth: clearGlyph.implicitWidth
            implicitHeight: clearGlyph.implicitHeight
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: "Clear search"
            onClicked: capsule.cleared()
            contentItem: SymbolIcon {
                id: clearGlyph
                symbol: "xmark.circle.fill"
                size: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
            }
            FocusRing {
                shown: clearSearchButton.visualFocus
                controlRadius: clearSearchButton.height / 2
            }
        }
    }
}
