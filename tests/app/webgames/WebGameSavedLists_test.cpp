/*
 * Checks how saved IDs and the user's own entries are kept in the preferences, above all when the
 * stored value is damaged. Loading keeps whatever reads well and leaves the store untouched; the
 * first write afterwards copies the unreadable original to a key of its own before replacing it.
 * Each test loads a second time to stand in for a restart, so the expectations rest on what was
 * stored and not on the lists in memory.
 */
#include "app/webgames/WebGameSavedLists.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "app/settings/Defaults.h"
#include "app/webgames/WebGameCatalog.h"
#include "core/json/JsonReader.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/app/support/RawPreferences.h"

namespace tolvane::app::webgames {
namespace {

using tolvane::testing::plantedPreference;
using tolvane::testing::plantPreference;

class WebGameSavedListsTest : public ::testing::Test {
protected:
    void TearDown() override { tolvane::testing::restoreTestPreferences(); }

    // Lists the keys holding copies set aside for one preference, known by the suffix
    // ".unreadable-" after its name. allKeys returns a list of its own, so the loop may run on
    // after the temporary QSettings is gone.
    static QStringList asideNames(std::string_view key) {
        QStringList found;
        const QString prefix = tolvane::testing::preferenceName(key) + QStringLiteral(".unreadable-");
        for (const QString& name : QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")).allKeys()) {
            if (name.startsWith(prefix)) found.push_back(name);
        }
        return found;
    }
};

// Entries made here differ by ID only, so comparing two of them is in effect comparing their IDs.
WebGameEntry bookmark(std::string id) {
    WebGameEntry entry = catalog::games().front();
    entry.id = std::move(id);
    entry.isUserAdded = true;
    return entry;
}

TEST_F(WebGameSavedListsTest, ListsSurviveARestart) {
    WebGameSavedLists first = WebGameSavedLists::load();
    EXPECT_TRUE(first.savedIDs().empty());
    EXPECT_TRUE(first.customEntries().empty());
    first.storeCustomEntries({bookmark("custom-B"), bookmark("custom-A")});
    first.storeSavedIDs({"custom-B", "lichess", "custom-A"});

    const WebGameSavedLists second = WebGameSavedLists::load();
    // Entries keep the order they were stored in, B before A, while the saved IDs are a set and
    // have none to keep.
    EXPECT_EQ(second.customEntries(), (std::vector<WebGameEntry>{bookmark("custom-B"), bookmark("custom-A")}));
    EXPECT_EQ(second.savedIDs(), (std::set<std::string>{"custom-A", "custom-B", "lichess"}));
    // Values that read in full leave no copy behind, even after being written.
    EXPECT_TRUE(asideNames(prefs::kWebSavedIDs.name).isEmpty());
    EXPECT_TRUE(asideNames(prefs::kWebCustomEntries.name).isEmpty());
}

// Holds the raw values planted in the preferences and what loading must still salvage from them.
struct DamagedCase {
    const char* name;
    QVariant storedEntries;
    QVariant storedIDs;
    std::vector<std::string> keptEntries;
    std::set<std::string> keptIDs;
};

// A value that does not read in full used to read as empty, and the next change wrote over the user's bookmarks.
TEST_F(WebGameSavedListsTest, KeepsTheGoodEntriesAndCopiesAnUnreadableValueAsideBeforeTheFirstWrite) {
    const std::string good = bookmark("custom-GOOD").toJson().to_json_string();
    // In the first case the bad entry has nothing but an ID and is dropped, while its neighbours
    // on both sides survive; likewise 7 and null fall out of the ID list. A lone entry outside a
    // list is not taken as a list of one. The byte array is given its length of 2 because its
    // first byte is zero and would otherwise end it.
    const std::vector<DamagedCase> cases = {
        {"one bad entry among good ones",
         QString::fromStdString("[" + good + R"(,{"id":"custom-BAD"},)" +
                                bookmark("custom-TWO").toJson().to_json_string() + "]"),
         QStringLiteral(R"(["lichess",7,"custom-GOOD",null])"),
         {"custom-GOOD", "custom-TWO"},
         {"lichess", "custom-GOOD"}},
        {"not JSON at all", QStringLiteral("[{\"id\":"), QStringLiteral("lichess"), {}, {}},
        {"not a list", QString::fromStdString(good), QStringLiteral(R"({"lichess":true})"), {}, {}},
        {"stored as another type", QVariant(QByteArray("\x00\x01", 2)), QVariant(5), {}, {}},
    };
    for (const DamagedCase& c : cases) {
        // Clears copies left by the case before, which would upset the count of exactly one below.
        tolvane::testing::restoreTestPreferences();
        plantPreference(prefs::kWebCustomEntries.name, c.storedEntries);
        plantPreference(prefs::kWebSavedIDs.name, c.storedIDs);

        WebGameSavedLists lists = WebGameSavedLists::load();
        std::vector<std::string> kept;
        for (const WebGameEntry& entry : lists.customEntries()) kept.push_back(entry.id);
        EXPECT_EQ(kept, c.keptEntries) << c.name;
        EXPECT_EQ(lists.savedIDs(), c.keptIDs) << c.name;
        // Reading alone changes nothing.
        EXPECT_TRUE(asideNames(prefs::kWebCustomEntries.name).isEmpty()) << c.name;
        EXPECT_EQ(plantedPreference(prefs::kWebCustomEntries.name), c.storedEntries) << c.name;

        std::vector<WebGameEntry> entries = lists.customEntries();
        entries.insert(entries.begin(), bookmark("custom-NEW"));
        lists.storeCustomEntries(entries);
        // The second store must not make another copy: by then the stored value is a good one.
        lists.storeCustomEntries(entries);
        std::set<std::string> ids = lists.savedIDs();
        ids.insert("custom-NEW");
        lists.storeSavedIDs(ids);

        for (const auto& [key, original] : {std::pair{prefs::kWebCustomEntries.name, c.storedEntries},
                                            std::pair{prefs::kWebSavedIDs.name, c.storedIDs}}) {
            const QStringList aside = asideNames(key);
            // One copy per key, and the test ends here if there is none, since front() needs an
            // element.
            ASSERT_EQ(aside.size(), 1) << c.name << " " << key;
            EXPECT_EQ(plantedPreference(aside.front().toStdString()), original) << c.name << " " << key;
        }
        const WebGameSavedLists reread = WebGameSavedLists::load();
        // The new bookmark and the salvaged entries are both stored, so setting the original aside
        // loses nothing that could be read.
        EXPECT_EQ(reread.customEntries(), entries) << c.name;
        EXPECT_EQ(reread.savedIDs(), ids) << c.name;
    }
}

}  // namespace
}  // namespace tolvane::app::webgames
