import QtQuick

// Makes the artwork beneath it a drop target for the user's own cover of the art key. A dragged local file wins
// over a dragged picture's bytes; with `imagesOnly` (console cards) only a picture's bytes are taken.
DropArea {
    id: area

    property var artworkStore: null
    property string artKey
    property string localTargetPath
    property string localWorkingDir
    property bool imagesOnly: false
    // The picture types whose bytes a drag may carry, in the order they are tried.
    readonly property var pictureTypes: ["image/png", "image/jpeg", "image/tiff", "image/gif", "image/bmp",
                                         "image/webp", "image/heic"]

    // The first picture type the drag carries, or "".
    function pictureTypeOf(formats) {
        for (const type of area.pictureTypes) {
            if (formats.indexOf(type) >= 0)
                return type
        }
        return ""
    }
    function localFiles(urls) {
        return area.imagesOnly ? [] : urls.filter(url => String(url).startsWith("file:"))
    }
    // Hands the drop to the store; answers whether it was taken.
    function take(urls, pictureData) {
        return !!area.artworkStore && area.artworkStore.installDroppedImage(area.localFiles(urls), pictureData,
                                                                           area.imagesOnly, area.artKey,
                                                                           area.localTargetPath, area.localWorkingDir)
    }

    onEntered: drag => {
        drag.accepted = !!area.artworkStore && (area.localFiles(drag.urls).length > 0
                                                || area.pictureTypeOf(drag.formats) !== "")
    }
    onDropped: drop => {
        const type = area.pictureTypeOf(drop.formats)
        const data = type !== "" ? drop.getDataAsArrayBuffer(type) : new ArrayBuffer(0)
        if (area.take(drop.urls, data))
            drop.acceptProposedAction()
    }
}
