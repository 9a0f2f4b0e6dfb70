/*
 * Sets the written form of list files and checks a document's shape before loadList decodes its
 * entries.
 */
#include "app/files/StateFileLists.h"

namespace tolvane::app::statefiles {

json::WriteOptions stateFileForm() {
    json::WriteOptions options;
    options.escapeSlashes = true;
    return options;
}

const json::JsonValue::Array* listOf(const std::filesystem::path& file,
                                     const std::optional<json::JsonValue>& document) {
    // An absent document gives no list either, but nothing is moved aside for it.
    if (!document) return nullptr;
    const json::JsonValue::Array* list = document->as_array();
    if (list == nullptr) moveAside(file, "is not a JSON array");
    return list;
}

}  // namespace tolvane::app::statefiles
