import QtQuick
import Tolvane.Design
import "HomeMotion.js" as HomeMotion

// The row under the shelf header: the genre chips (scrolling sideways when the row is narrow), the collection and
// control menus, and the clear button while any filter is set.
Item {
    id: strip

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion

    objectName: "discoveryFilterStrip"
    implicitHeight: Math.max(genres.implicitHeight + 6, menus.implicitHeight)

    StudioScrollView {
        id: genreScroll
        axes: Qt.Horizontal
        showsIndicators: false
        width: Math.min(genres.implicitWidth + 6, strip.width - menus.width - 16)
        height: genres.implicitHeight + 6
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            width: genres.implicitWidth + 6
            height: genres.implicitHeight + 6
            radius: height / 2
            color: TolvaneTheme.ultraThinMaterial
            border.width: 1
            border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.09)
            Row {
                id: genres
                anchors.centerIn: parent
                spacing: 3
                Repeater {
                    model: strip.model.genreOptions
                    CapsuleChip {
                        required property var modelData
                        objectName: "genreChip." + modelData.id
                        text: modelData.text
                        verticalPadding: 4.5
                        selected: strip.model.selectedGenre === modelData.id // qmllint disable unqualified
                        reduceMotion: strip.reduceMotion // qmllint disable unqualified
                        duration: HomeMotion.layoutButton
                        onClicked: strip.model.selectedGenre = modelData.id // qmllint disable unqualified
                    }
                }
            }
        }
    }
    Row {
        id: menus
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        FilterMenu {
            objectName: "collectionMenu"
            reduceMotion: strip.reduceMotion
            options: strip.model.collectionOptions
            current: strip.model.selectedCollection
            onChosen: id => strip.model.selectedCollection = id
        }
        FilterMenu {
            objectName: "controlMenu"
            reduceMotion: strip.reduceMotion
            options: strip.model.controlOptions
            current: strip.model.selectedControl
            onChosen: id => strip.model.selectedControl = id
        }
        RoundIconButton {
            objectName: "clearFilters"
            readonly property bool shown: strip.model.hasActiveDiscoveryFilters
            opacity: shown ? 1 : 0
            visible: shown || opacity > 0
            Behavior on opacity { enabled: !strip.reduceMotion; NumberAnimation { duration: HomeMotion.layoutButton; easing.type: Easing.OutQuad } }
            side: 24
            symbol: "xmark"
            symbolSize: 10
            symbolColor: TolvaneTheme.secondary
            fill: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
            rim: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
            tooltip: "Clear Genre, Collection & Control filters"
            accessibleName: "Clear Discovery Filters"
            onClicked: strip.model.clearFilters()
        }
    }
}
