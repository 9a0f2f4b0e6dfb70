/*
 * Loads the saved ids and the user's own entries from the settings and writes them back. Loading
 * skips elements it cannot read and notes that in one flag per list. The first store of a flagged
 * list copies the stored value aside before overwriting it, so the skipped elements are not lost
 * without a trace.
 */
#include "app/webgames/WebGameSavedLists.h"

#include <QLoggingCategory>

#include <chrono>

#include "app/settings/Defaults.h"

namespace tolvane::app::webgames {

namespace {

Q_LOGGING_CATEGORY(savedListsLog, "tolvane.webgames.saved")

// The stored array, or none; `unreadable` tells whether something is stored that is not an array.
const json::JsonValue::Array* storedArray(std::string_view name, std::optional<json::JsonValue>& document,
                                          bool& unreadable) {
    // The caller owns the document because the returned array points into it.
    document = Defaults::read(prefs::JsonKey{name});
    const json::JsonValue::Array* array = document ? document->as_array() : nullptr;
    // Nothing stored gives false; a stored text or number gives true.
    unreadable = array == nullptr && Defaults::containsName(name);
    return array;
}

void keepUnreadableValue(std::string_view name, bool& needsCopy) {
    if (!needsCopy) return;
    // Cleared before the copy is tried, so there is one attempt per load, whether or not it yields
    // a name.
    needsCopy = false;
    if (const auto aside = Defaults::copyAsideName(name, std::chrono::system_clock::now())) {
        qCWarning(savedListsLog).noquote()
            << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
            << "held entries that could not be read; the stored value was copied to" << QString::fromStdString(*aside);
    }
}

}  // namespace

WebGameSavedLists WebGameSavedLists::load() {
    WebGameSavedLists lists;
    std::optional<json::JsonValue> document;
    if (const auto* ids = storedArray(prefs::kWebSavedIDs.name, document, lists.savedIDsNeedCopy_)) {
        for (const json::JsonValue& element : *ids) {
            if (const auto id = element.as_str()) {
                lists.savedIDs_.emplace(*id);
            } else {
                // ["a", 7, "b"] keeps "a" and "b" and sets the flag.
                lists.savedIDsNeedCopy_ = true;
            }
        }
    }
    // Reuses `document`, which ends the life of the array behind `ids`; the loop above must be
    // finished by now.
    if (const auto* entries = storedArray(prefs::kWebCustomEntries.name, document, lists.customEntriesNeedCopy_)) {
        for (const json::JsonValue& element : *entries) {
            if (auto entry = WebGameEntry::fromJson(element)) {
                lists.customEntries_.push_back(std::move(*entry));
            } else {
                lists.customEntriesNeedCopy_ = true;
            }
        }
    }
    return lists;
}

void WebGameSavedLists::storeSavedIDs(std::set<std::string> ids) {
    // Must come before the write, which replaces the value to be copied.
    keepUnreadableValue(prefs::kWebSavedIDs.name, savedIDsNeedCopy_);
    savedIDs_ = std::move(ids);
    QStringList values;
    // A set iterates in ascending order, so the ids are stored sorted and not in the order they
    // were saved.
    for (const std::string& id : savedIDs_) values.push_back(QString::fromStdString(id));
    Defaults::write(prefs::kWebSavedIDs, values);
}

void WebGameSavedLists::storeCustomEntries(std::vector<WebGameEntry> entries) {
    keepUnreadableValue(prefs::kWebCustomEntries.name, customEntriesNeedCopy_);
    customEntries_ = std::move(entries);
    json::JsonValue array = json::JsonValue::array();
    // Entries keep the order of the vector, which is the order they load in again.
    for (const WebGameEntry& entry : customEntries_) array.push(entry.toJson());
    Defaults::write(prefs::kWebCustomEntries, array);
}

}  // namespace tolvane::app::webgames
