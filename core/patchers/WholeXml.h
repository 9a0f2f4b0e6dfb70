#pragma once

#include <string_view>

namespace tolvane::patchers {

// Whether the in-place XML editor understands all of `text`, so that a rewrite changes only the values it sets:
// a well-formed document of one root element (elements properly nested and closed, attributes quoted, entity
// references closed; a declaration, processing instructions, comments, CDATA and a doctype without an internal
// subset allowed), behind at most one byte-order mark, with no control character but tab and line ends. A file
// cut short or overwritten in part fails.
bool readsAsWholeXml(std::string_view text);

}  // namespace tolvane::patchers
