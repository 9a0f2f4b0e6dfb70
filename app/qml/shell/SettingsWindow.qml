import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Tolvane.Design

// The settings window: the store's picture mode and graphics switches, stored as the user changes them.
Window {
    id: settings

    required property var store

    title: "Tolvane Studio Settings"
    width: 520
    height: 300
    minimumWidth: 420
    minimumHeight: 260
    color: TolvaneTheme.windowBackground

    StudioCanvasBackground {
        anchors.fill: parent
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 22
        spacing: 12

        Label {
            text: "Picture Mode"
            color: TolvaneTheme.primary
            font.pixelSize: TolvaneTheme.textSize.headline
            font.bold: true
        }
        ComboBox {
            id: pictureMode
            objectName: "pictureMode"
            Layout.fillWidth: true
            model: settings.store.pictureModeOptions
            textRole: "title"
            valueRole: "id"
            currentIndex: settings.store.pictureModeOptions.findIndex(option => option.id === settings.store.pictureMode)
            onActivated: settings.store.pictureMode = currentValue
        }
        Switch {
            objectName: "enableMetalFX"
            text: "MetalFX upscaling"
            checked: settings.store.enableMetalFX
            onToggled: settings.store.enableMetalFX = checked
        }
        Switch {
            objectName: "enableMetal4"
            text: "Metal 4"
            checked: settings.store.enableMetal4
            onToggled: settings.store.enableMetal4 = checked
        }
        Switch {
            objectName: "enableSpatialUpscale"
            text: "Spatial upscaling"
            checked: settings.store.enableSpatialUpscale
            onToggled: settings.store.enableSpatialUpscale = checked
        }
        Item { Layout.fillHeight: true }
    }
}
