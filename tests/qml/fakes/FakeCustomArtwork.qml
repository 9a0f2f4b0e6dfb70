import QtQml

// The store of the user's own covers as the cover controls see it, recording the installs and removals it receives.
QtObject {
    readonly property var testRecords: ["installs", "drops", "removals", "covers"]
    property var installs: []
    property var drops: []
    property var removals: []
    property var covers: ({})
    property var revision: 0

    function hasCustomImageFor(key, seenRevision) { return covers[key] === true }
    function installImageFile(file, key, localTargetPath, localWorkingDir) {
        installs = installs.concat([[file, key, localTargetPath, localWorkingDir]])
        const next = Object.assign({}, covers)
        next[key] = true
        covers = next
        revision += 1
    }
    function keyForSteamGame(appID) { return "steam:" + appID }
    function installDroppedImage(fileUrls, imageData, imagesOnly, key, localTargetPath, localWorkingDir) {
        drops = drops.concat([[fileUrls.map(url => String(url)), imageData.byteLength, imagesOnly, key]])
        return fileUrls.length > 0 || imageData.byteLength > 0
    }
    function removeCustomImage(key, localTargetPath, localWorkingDir) {
        removals = removals.concat([[key, localTargetPath]])
        const next = Object.assign({}, covers)
        delete next[key]
        covers = next
        revision += 1
    }
}
