import QtQml

// The span of a tall, lazily built list or grid that a page's scroll shows: the part of the content inside the
// viewport, widened by `margin` above and below for what casts into sight from beyond it; empty while the content
// lies wholly outside. A view placed at `top` with `height`, scrolled to `top`, builds only the cells in that span
// while the content keeps its full height.
QtObject {
    // The content's top as the page's scroll sees it, the viewport's height and the content's full height.
    property real viewTop: 0
    property real viewHeight: 0
    property real contentHeight: 0
    property real margin: 0

    readonly property real top: Math.min(contentHeight, Math.max(0, viewTop - margin))
    readonly property real height: Math.max(0, Math.min(contentHeight, viewTop + viewHeight + margin) - top)
}
