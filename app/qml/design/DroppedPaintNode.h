#pragma once

class QSGNode;

namespace tolvane::design {

// What an item's updatePaintNode answers when it has nothing to draw: `old`, the node it answered last time (or
// nothing), destroyed as the node it is, and no node. Its destructor takes it and everything below it out of the
// window's scene graph and out of the renderer's records before its memory goes. Every picture, shadow and shape
// of the design system drops its node here, so no item deletes a node through a pointer whose class it has only
// seen declared: such a delete frees the memory without destroying the node, which stays linked into the graph for
// the renderer to read at the next frame.
QSGNode* dropPaintNode(QSGNode* old);

}  // namespace tolvane::design
