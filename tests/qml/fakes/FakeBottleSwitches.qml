import QtQml

// The store's bottle switches as the shell and the menus read them.
QtObject {
    property bool hudVisible: false
    property bool hudCompact: true
    property string pictureMode: "maximumVisuals"
    property var pictureModeOptions: [{ id: "maximumVisuals", title: "Maximum Picture" },
                                      { id: "batteryQuiet", title: "Quiet / Battery" }]
    property bool enableMetalFX: true
    property bool enableMetal4: true
    property bool enableSpatialUpscale: false
}
