#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QString>
#include <QTest>

#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::testing {

// The item of that name among the visual descendants of `root` that is shown, or null (also when `root` is).
inline QQuickItem* shownItem(QQuickItem* root, const QString& name) {
    if (root == nullptr || !root->isVisible()) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = shownItem(child, name)) return found;
    }
    return nullptr;
}

// The studio's main window shown and made the active one, after the store's first full rescan has finished, as a
// user meets it; null when the window does not show, does not become active or the rescan does not finish.
inline QQuickWindow* shownStudioAfterScan(app::StudioShell& shell, app::TolvaneStore& store) {
    if (!shell.show()) return nullptr;
    auto* window = qobject_cast<QQuickWindow*>(shell.window());
    if (window == nullptr) return nullptr;
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window)) return nullptr;
    QSignalSpy scanned(&store, &app::TolvaneStore::refreshFinished);
    store.refreshEverything(false);
    return scanned.wait(30000) ? window : nullptr;
}

}  // namespace tolvane::testing
