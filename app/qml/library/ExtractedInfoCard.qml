import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Artwork

// What the asset kit read from an imported game's files, as labelled rows on a card, with the kit's portrait box
// art beside it when that picture loads. Before the kit is built the card says how to build it.
RowLayout {
    id: card

    property bool hasMetadata: false
    // {label, value}
    property var rows: []
    // The box art's picture address; empty without one.
    property string posterSource

    objectName: "extractedInfo"
    spacing: 16

    ColumnCard {
        objectName: "extractedInfoCard"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        padding: 14
        radius: 14
        spacing: 8
        Text {
            text: "Extracted Game Information"
            color: TolvaneTheme.primary
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.headline
            font.weight: Font.DemiBold
        }
        CaptionText {
            objectName: "extractHint"
            visible: !card.hasMetadata
            width: parent.width
            text: "Click \u201CRebuild Art & Info\u201D to extract binary metadata, icons, Hero banner, and Box Art from this file."
            textSize: TolvaneTheme.textSize.callout
        }
        FactRows {
            objectName: "extractedRows"
            visible: card.hasMetadata
            width: parent.width
            rows: card.rows
            labelWidth: 132
            rowSpacing: 10
            spacing: 8
            textSize: TolvaneTheme.textSize.caption
        }
    }
    Column {
        id: boxArt
        objectName: "boxArt"
        visible: card.hasMetadata && card.posterSource !== ""
        Layout.alignment: Qt.AlignTop
        spacing: 6
        Item {
            width: 150
            height: 225
            SoftShadow {
                shapeWidth: poster.paintedWidth
                shapeHeight: poster.paintedHeight
                x: (parent.width - poster.paintedWidth) / 2
                y: (parent.height - poster.paintedHeight) / 2
                cornerRadius: 12
                color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.32)
                blurRadius: 10
                offsetY: 4
                visible: poster.ready
            }
            ArtPicture {
                id: poster
                readonly property real aspect: pictureSize.height > 0 ? pictureSize.width / pictureSize.height : 2 / 3
                readonly property real paintedWidth: Math.min(150, 225 * aspect)
                readonly property real paintedHeight: Math.min(225, 150 / aspect)
                objectName: "boxArtPicture"
                x: (parent.width - paintedWidth) / 2
                y: (parent.height - paintedHeight) / 2
                width: paintedWidth
                height: paintedHeight
                radius: 12
                crop: true
                source: boxArt.visible ? card.posterSource : ""
            }
            Rectangle {
                x: poster.x
                y: poster.y
                width: poster.width
                height: poster.height
                radius: 12
                color: TolvaneTheme.clear
                border.width: 1
                border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.14)
            }
        }
        CaptionText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Portrait Box Art (600\u00D7900)"
            textSize: TolvaneTheme.textSize.caption2
            wrapMode: Text.NoWrap
        }
    }
}
