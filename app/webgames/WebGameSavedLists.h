#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/webgames/WebGameEntry.h"

namespace tolvane::app::webgames {

// The user's saved entries ("tolvane.web.savedIDs", a list of ids) and own bookmarks
// ("tolvane.web.customEntries", a JSON array of entries, newest first) in the preferences.
//
// Both lists are read entry by entry: what reads is kept, and an element that does not (or a value that is not a
// list at all) keeps the value from being thrown away: before the first write of that key the stored value is
// copied, as it stands, to "<key>.unreadable-<UTC stamp>" and the copy is logged.
class WebGameSavedLists {
public:
    static WebGameSavedLists load();

    const std::set<std::string>& savedIDs() const { return savedIDs_; }
    const std::vector<WebGameEntry>& customEntries() const { return customEntries_; }

    void storeSavedIDs(std::set<std::string> ids);
    void storeCustomEntries(std::vector<WebGameEntry> entries);

private:
    std::set<std::string> savedIDs_;
    std::vector<WebGameEntry> customEntries_;
    bool savedIDsNeedCopy_ = false;
    bool customEntriesNeedCopy_ = false;
};

}  // namespace tolvane::app::webgames
