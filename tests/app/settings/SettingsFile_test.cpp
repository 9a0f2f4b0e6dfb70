#include "app/settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/files/StateFiles.h"
#include "app/settings/Defaults.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { tolvane::testing::clearPreferences(); }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(Defaults::settingsFile(), ignored);
        for (const fs::path& aside : asideCopies()) fs::remove_all(aside, ignored);
        tolvane::testing::restoreTestPreferences();
    }
    static std::vector<fs::path> asideCopies() {
        std::vector<fs::path> found;
        const fs::path file = Defaults::settingsFile();
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            if (entry.path().filename().string().starts_with(file.filename().string() + ".unreadable-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    static void plant(const std::string& bytes) {
        std::ofstream(Defaults::settingsFile(), std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(SettingsFileTest, IsTheFileQSettingsUses) {
    EXPECT_EQ(
        Defaults::settingsFile(),
        fs::path(QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")).fileName().toStdString()));
}

TEST_F(SettingsFileTest, OnlyTheLinesQSettingsWritesReadAsSettings) {
    EXPECT_TRUE(Defaults::readsAsSettings(""));
    EXPECT_TRUE(Defaults::readsAsSettings("[General]\ntolvane.shareLibrary=true\n\n; a comment\r\nx=\"a=b\"\n"));
    EXPECT_FALSE(Defaults::readsAsSettings("[General]\nPK\x03\x04 binary garbage\n"));
    EXPECT_FALSE(Defaults::readsAsSettings("[General\n"));
}

// A damaged, a huge and a folder in the way: each is set aside before anything reads it, whole, and told with
// its reason; the preferences then start from their defaults and are written to a new file.
TEST_F(SettingsFileTest, ADamagedHugeOrFolderSettingsFileIsSetAsideWhole) {
    const fs::path file = Defaults::settingsFile();
    const std::string huge = "[General]\nx=" + std::string(Defaults::kLargestSettingsFile, 'y') + "\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"binary", "[General]\ntolvane.shareLibrary=true\n\x89PNG\x1A\n", "is not UTF-8 text"},
        {"text", "[General]\ntolvane.shareLibrary=true\nsome words of a note\n", "is not a settings file"},
        {"huge", huge, "is larger than settings can be (4194317 bytes)"},
        {"folder", "", "is a folder, not a file"},
    };
    for (const auto& c : cases) {
        (void)statefiles::takeSetAside(file.parent_path());
        if (std::string(c.name) == "folder") {
            fs::create_directories(file / "inside");
        } else {
            plant(c.bytes);
        }
        Defaults::setAsideDamagedSettingsFile();
        EXPECT_FALSE(fs::exists(file)) << c.name;
        const std::vector<fs::path> aside = asideCopies();
        ASSERT_EQ(aside.size(), 1U) << c.name;
        if (std::string(c.name) != "folder") {
            EXPECT_EQ(tolvane::testing::readFile(aside[0]), c.bytes) << c.name;
        }
        EXPECT_EQ(statefiles::takeSetAside(file.parent_path()),
                  (std::vector<statefiles::SetAsideFile>{{file, c.reason, aside[0]}}))
            << c.name;
        EXPECT_FALSE(Defaults::read(prefs::kShareLibrary)) << c.name;
        fs::remove_all(aside[0]);
    }
    Defaults::write(prefs::kShareLibrary, true);
    EXPECT_TRUE(Defaults::read(prefs::kShareLibrary));
    Defaults::setAsideDamagedSettingsFile();
    EXPECT_TRUE(asideCopies().empty()) << "a file QSettings wrote stays";
    EXPECT_TRUE(Defaults::read(prefs::kShareLibrary));
}

// A file whose lines read but whose values were cut off partway (a quote left open, a line continued, a typed value
// unclosed) takes the lines after them into those values: it stays in use, and a copy of it is set aside and told
// before the first write replaces it. Whole values of every kind QSettings writes leave the file alone.
TEST_F(SettingsFileTest, AFileWithValuesCutOffIsCopiedAsideBeforeItIsRewritten) {
    const fs::path file = Defaults::settingsFile();
    const struct {
        const char* name;
        std::string bytes;
        bool copied;
    } cases[] = {
        {"a quote left open", "[General]\ntolvane.gamerProfileName=\"Ann, the\ntolvane.shareLibrary=true\n", true},
        {"a line continued", "[General]\ntolvane.gamerProfileName=Ann\\\ntolvane.shareLibrary=true\n", true},
        {"a typed value cut", "[General]\ntolvane.window=@ByteArray(\\x1\\0\ntolvane.shareLibrary=true\n", true},
        {"whole values",
         "[General]\ntolvane.gamerProfileName=\"Ann, the \\\"Bold\\\"\"\ntolvane.window=@ByteArray(\\x1)\n"
         "tolvane.note=@@not (typed\ntolvane.list=a, \"b,c\"\ntolvane.shareLibrary=true\n",
         false},
    };
    for (const auto& c : cases) {
        (void)statefiles::takeSetAside(file.parent_path());
        plant(c.bytes);
        Defaults::setAsideDamagedSettingsFile();
        EXPECT_EQ(tolvane::testing::readFile(file), c.bytes) << c.name << ": the file stays in use";
        const std::vector<fs::path> aside = asideCopies();
        const std::vector<statefiles::SetAsideFile> told = statefiles::takeSetAside(file.parent_path());
        if (!c.copied) {
            EXPECT_TRUE(aside.empty()) << c.name;
            EXPECT_TRUE(told.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(aside.size(), 1U) << c.name;
        EXPECT_EQ(tolvane::testing::readFile(aside[0]), c.bytes) << c.name;
        EXPECT_EQ(told, (std::vector<statefiles::SetAsideFile>{
                            {file, "holds values cut off partway, so only the ones that read were kept", aside[0]}}))
            << c.name;
        fs::remove_all(aside[0]);
    }
}

// A settings file linked to a file elsewhere becomes a file of its own with the same preferences, and what
// the application writes from then on never reaches the linked file.
TEST_F(SettingsFileTest, ALinkToAFileElsewhereIsNotWrittenThrough) {
    const tolvane::testing::TempDir elsewhere;
    const std::string held = "[General]\ntolvane.shareLibrary=true\n";
    const fs::path linked = elsewhere.write("dotfiles/tolvane.conf", held);
    fs::remove(Defaults::settingsFile());
    fs::create_symlink(linked, Defaults::settingsFile());
    Defaults::setAsideDamagedSettingsFile();
    EXPECT_FALSE(fs::is_symlink(Defaults::settingsFile()));
    EXPECT_EQ(tolvane::testing::readFile(Defaults::settingsFile()), held);
    EXPECT_TRUE(Defaults::read(prefs::kShareLibrary));
    Defaults::write(prefs::kShareLibrary, false);
    QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")).sync();
    EXPECT_FALSE(Defaults::read(prefs::kShareLibrary));
    EXPECT_EQ(tolvane::testing::readFile(linked), held);
}

}  // namespace
}  // namespace tolvane::app
