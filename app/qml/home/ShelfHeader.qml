import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design
import "HomeMotion.js" as HomeMotion

// The shelf's header: the title with its count and, under Most Played, the total play time; the four shelf chips
// with their counts; the grid and list buttons; the full-gallery toggle.
Item {
    id: header

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion

    objectName: "shelfHeader"
    implicitHeight: Math.max(titleRow.implicitHeight, chips.implicitHeight, toggle.implicitHeight)

    Row {
        id: titleRow
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Text {
            objectName: "shelfTitle"
            text: header.model.shelfTitle
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: header.model.isFullPageGallery ? 22 : 18
            font.weight: Font.Bold
            font.letterSpacing: header.model.isFullPageGallery ? -0.264 : -0.216
            color: TolvaneTheme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle {
            objectName: "countPill"
            width: countText.implicitWidth + 16
            height: countText.implicitHeight + 6
            radius: height / 2
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: countText
                anchors.centerIn: parent
                text: header.model.shelfTotal
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: TolvaneTheme.secondary
            }
        }
        Rectangle {
            objectName: "playtimePill"
            visible: header.model.totalPlaytimeText !== ""
            width: playtimeRow.implicitWidth + 18
            height: playtimeRow.implicitHeight + 7
            radius: height / 2
            color: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
            anchors.verticalCenter: parent.verticalCenter
            Row {
                id: playtimeRow
                anchors.centerIn: parent
                spacing: 5
                SymbolIcon { symbol: "clock.fill"; size: 10; color: TolvaneTheme.accent }
                Text {
                    text: header.model.totalPlaytimeText
                    font.pixelSize: TolvaneTheme.textSize.caption
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.accent
                }
            }
        }
    }
    Rectangle {
        id: chips
        anchors.left: titleRow.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: chipRow.implicitWidth + 6
        implicitHeight: chipRow.implicitHeight + 6
        width: implicitWidth
        height: implicitHeight
        radius: height / 2
        color: TolvaneTheme.ultraThinMaterial
        border.width: 1
        border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.09)
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            Repeater {
                model: header.model.shelfChips
                CapsuleChip {
                    required property var modelData
                    objectName: "shelfChip." + modelData.mode
                    text: modelData.mode
                    countText: String(modelData.count)
                    selected: header.model.shelfMode === modelData.mode // qmllint disable unqualified
                    reduceMotion: header.reduceMotion // qmllint disable unqualified
                    duration: HomeMotion.shelfChip
                    onClicked: header.model.shelfMode = modelData.mode // qmllint disable unqualified
                }
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Rectangle {
            width: layoutRow.implicitWidth + 6
            height: layoutRow.implicitHeight + 6
            radius: height / 2
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05)
            border.width: 1
            border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.09)
            anchors.verticalCenter: parent.verticalCenter
            Row {
                id: layoutRow
                anchors.centerIn: parent
                spacing: 2
                Repeater {
                    model: [{ layout: "grid", symbol: "square.grid.2x2", help: "Cover Art Gallery Grid" },
                            { layout: "list", symbol: "list.bullet", help: "Full-Width Gallery List" }]
                    Rectangle {
                        id: layoutButton
                        required property var modelData
                        readonly property bool selected: header.model.galleryLayout === modelData.layout // qmllint disable unqualified
                        objectName: "layoutButton." + modelData.layout
                        width: 26
                        height: 22
                        radius: height / 2
                        color: selected ? TolvaneTheme.accent : TolvaneTheme.clear
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.help
                        Behavior on color { ColorAnimation { duration: HomeMotion.duration(HomeMotion.layoutButton, header.reduceMotion) } } // qmllint disable unqualified
                        SymbolIcon {
                            anchors.centerIn: parent
                            symbol: layoutButton.modelData.symbol
                            size: 11
                            color: layoutButton.selected ? TolvaneTheme.white : TolvaneTheme.secondary
                        }
                        HoverHandler { id: layoutHover }
                        ToolTip.visible: layoutHover.hovered
                        ToolTip.text: modelData.help
                        TapHandler { onTapped: header.model.galleryLayout = layoutButton.modelData.layout } // qmllint disable unqualified
                    }
                }
            }
        }
        Rectangle {
            id: toggle
            objectName: "fullGalleryToggle"
            readonly property bool on: header.model.isFullPageGallery
            implicitWidth: toggleRow.implicitWidth + 24
            implicitHeight: toggleRow.implicitHeight + 12
            width: implicitWidth
            height: implicitHeight
            radius: height / 2
            color: on ? TolvaneTheme.accent : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
            border.width: 1
            border.color: on ? TolvaneTheme.withAlpha(TolvaneTheme.white, 0.18) : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
            anchors.verticalCenter: parent.verticalCenter
            Behavior on color { enabled: !header.reduceMotion; ColorAnimation { duration: HomeMotion.fullGallery; easing.type: Easing.OutQuad } }
            Behavior on border.color { enabled: !header.reduceMotion; ColorAnimation { duration: HomeMotion.fullGallery; easing.type: Easing.OutQuad } }
            Row {
                id: toggleRow
                anchors.centerIn: parent
                spacing: 6
                SymbolIcon {
                    symbol: toggle.on ? "rectangle.topthird.inset.filled" : "rectangle.expand.vertical"
                    size: 11
                    color: toggle.on ? TolvaneTheme.white : TolvaneTheme.primary
                }
                Text {
                    text: toggle.on ? "Show Spotlight" : "Full Gallery"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: toggle.on ? TolvaneTheme.white : TolvaneTheme.primary
                }
            }
            HoverHandler { id: toggleHover }
            ToolTip.visible: toggleHover.hovered
            ToolTip.text: on ? "Bring back the Spotlight hero above the gallery" : "Expand the gallery across the whole page"
            TapHandler { onTapped: header.model.isFullPageGallery = !toggle.on }
        }
    }
}
