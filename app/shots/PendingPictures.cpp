/*
 * Searches a tree of Quick items depth first for one whose properties say its picture is still
 * loading, and repeats that search between short turns of the event loop until none is found or
 * the deadline passes.
 */
#include "app/shots/PendingPictures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QQuickItem>
#include <QThread>
#include <QVariant>

#include <algorithm>

namespace tolvane::app::shots {

namespace {

// QQuickImageBase's Loading status.
constexpr int kImageLoading = 2;

bool isPending(const QQuickItem& item) {
    if (item.inherits("QQuickImageBase")) return item.property("status").toInt() == kImageLoading;
    if (item.inherits("tolvane::artwork::ArtPicture")) {
        return item.property("loading").toBool() || item.property("fetching").toBool();
    }
    // An item without this property gives an invalid QVariant and counts as settled, as does a
    // ticket of 0.
    const QVariant lookup = item.property("pendingTicket");
    return lookup.isValid() && lookup.toDouble() != 0;
}

}  // namespace

bool picturesPending(const QQuickItem& root) {
    if (isPending(root)) return true;
    const QList<QQuickItem*> children = root.childItems();
    return std::any_of(children.begin(), children.end(),
                       [](const QQuickItem* child) { return picturesPending(*child); });
}

bool awaitPictures(const QQuickItem& root, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    while (picturesPending(root)) {
        // Tested after the search, so a tree with nothing pending gives true even with a limit of
        // 0.
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

}  // namespace tolvane::app::shots
