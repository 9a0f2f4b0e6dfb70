/*
 * Deletes a paint node with QSGNode's definition included; null is accepted.
 */
#include "app/qml/design/DroppedPaintNode.h"

#include <QSGNode>

namespace tolvane::design {

QSGNode* dropPaintNode(QSGNode* old) {
    delete old;
    return nullptr;
}

}  // namespace tolvane::design
