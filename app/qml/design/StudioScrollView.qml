import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// The scroll container of pages. While screenshots are rendered it does not scroll: the content is framed to
// the full width (and, unless only the horizontal axis scrolls, the full height) at the top-leading corner,
// clipped to the container.
Item {
    id: view

    property int axes: Qt.Vertical
    property bool showsIndicators: true
    default property alias content: holder.data
    readonly property bool scrolls: !TolvaneTheme.disableScrollViewsForSnapshot
    readonly property alias contentItem: holder
    // How far the content is scrolled down: lazily built lists inside the content read it to build only what shows.
    readonly property alias contentY: flick.contentY

    // Back to the top-leading corner a new view starts at, ending a flick under way.
    function scrollToStart() {
        flick.cancelFlick()
        flick.contentX = 0
        flick.contentY = 0
    }

    clip: true

    Flickable {
        id: flick
        anchors.fill: parent
        interactive: view.scrolls
        clip: true
        flickableDirection: view.axes === Qt.Horizontal ? Flickable.HorizontalFlick
                          : view.axes === Qt.Vertical ? Flickable.VerticalFlick : Flickable.HorizontalAndVerticalFlick
        contentWidth: holder.width
        contentHeight: holder.height

        Item {
            id: holder
            width: !view.scrolls || !(view.axes & Qt.Horizontal) ? view.width : Math.max(view.width, childrenRect.width)
            height: !view.scrolls ? (view.axes === Qt.Horizontal ? childrenRect.height : view.height)
                    : !(view.axes & Qt.Vertical) ? view.height : Math.max(view.height, childrenRect.height)
        }

        ScrollBar.vertical: ScrollBar {
            visible: view.scrolls && view.showsIndicators && (view.axes & Qt.Vertical)
        }
        ScrollBar.horizontal: ScrollBar {
            visible: view.scrolls && view.showsIndicators && (view.axes & Qt.Horizontal)
        }
    }
}
