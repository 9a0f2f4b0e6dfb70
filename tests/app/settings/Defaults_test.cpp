/*
 * Checks how typed preferences pass through Defaults into QSettings and back. In one direction a
 * test plants a value of a chosen type under a key and reads it through Defaults, which must give
 * the value, nothing, or for a flag its fallback. In the other it writes through Defaults and
 * looks at the result through a QSettings object opened with the same organisation and application
 * names. The fixture clears the preferences before each test, and the checks on the full key list
 * depend on that.
 */
#include "app/settings/Defaults.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSettings>

#include <optional>
#include <vector>

#include "core/json/JsonReader.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/app/support/RawPreferences.h"

namespace tolvane::app {
namespace {

using tolvane::testing::plantPreference;

// Each test starts from bare preferences, since some read back every key there is.
class DefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { tolvane::testing::clearPreferences(); }
    // GoogleTest runs TearDown even when an ASSERT ends the test body early, so the restore is not
    // skipped.
    void TearDown() override { tolvane::testing::restoreTestPreferences(); }
};

// An empty expected value means the stored one does not count as a flag, so read must answer with
// the key's fallback.
struct FlagCase {
    const char* name;
    QVariant stored;
    std::optional<bool> expected;
};

TEST_F(DefaultsTest, FlagsReadBackOnlyFromABoolOrTrueFalseText) {
    const std::vector<FlagCase> cases = {
        {"bool true", QVariant(true), true},
        {"bool false", QVariant(false), false},
        {"text true", QVariant(QStringLiteral("true")), true},
        {"text false", QVariant(QStringLiteral("false")), false},
        {"text one", QVariant(QStringLiteral("1")), std::nullopt},
        {"text yes", QVariant(QStringLiteral("yes")), std::nullopt},
        {"upper case", QVariant(QStringLiteral("TRUE")), std::nullopt},
        {"padded", QVariant(QStringLiteral(" true")), std::nullopt},
        {"integer one", QVariant(1), std::nullopt},
        {"integer zero", QVariant(0), std::nullopt},
        {"empty text", QVariant(QString()), std::nullopt},
    };
    // Both keys share one stored name and differ only in their fallback, which tells a stored
    // value from a fallback. With the text "yes" planted, the first reads false and the second
    // true; with the text "true" planted, both read true.
    const prefs::FlagKey offByDefault{"tolvane.flag", false};
    const prefs::FlagKey onByDefault{"tolvane.flag", true};
    for (const FlagCase& c : cases) {
        plantPreference(offByDefault.name, c.stored);
        EXPECT_EQ(Defaults::storedFlag(offByDefault), c.expected) << c.name;
        EXPECT_EQ(Defaults::read(offByDefault), c.expected.value_or(false)) << c.name;
        EXPECT_EQ(Defaults::read(onByDefault), c.expected.value_or(true)) << c.name;
    }
    // storedFlag reports only what is stored: an absent key gives nothing even though its fallback
    // is true.
    EXPECT_EQ(Defaults::storedFlag(prefs::FlagKey{"tolvane.absent", true}), std::nullopt);
}

TEST_F(DefaultsTest, AFlagIsWrittenAsABoolean) {
    Defaults::write(prefs::kShareLibrary, true);
    // QSettings objects for the same file share their pending changes within a process, so this
    // one sees the write before it reaches the disk.
    QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    EXPECT_EQ(settings.value(QStringLiteral("tolvane.shareLibrary")).typeId(), QMetaType::Bool);
    // The file is opened directly below, so the pending change must be flushed first.
    settings.sync();
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << settings.fileName().toStdString();
    // The file holds the bare word true with no type beside it, so a later process gets text back
    // instead of a bool. The text rows of the flag test cover that form.
    EXPECT_TRUE(file.readAll().contains("tolvane.shareLibrary=true"));
    EXPECT_EQ(Defaults::storedFlag(prefs::kShareLibrary), true);
    Defaults::write(prefs::kShareLibrary, false);
    EXPECT_EQ(Defaults::storedFlag(prefs::kShareLibrary), false);
}

struct IntegerCase {
    const char* name;
    QVariant stored;
    std::optional<std::int64_t> expected;
};

TEST_F(DefaultsTest, IntegersReadBackFromNumbersOrPlainDecimalText) {
    // 4294967296 is 2 to the power of 32, so a reader that went through 32 bits would lose it. The
    // bool is refused even though QVariant could convert it to 1.
    const std::vector<IntegerCase> cases = {
        {"int", QVariant(570), 570},
        {"long long", QVariant(qlonglong(4294967296LL)), 4294967296LL},
        {"text", QVariant(QStringLiteral("1091500")), 1091500},
        {"negative text", QVariant(QStringLiteral("-3")), -3},
        {"fraction", QVariant(QStringLiteral("1.5")), std::nullopt},
        {"trailing", QVariant(QStringLiteral("12ab")), std::nullopt},
        {"empty", QVariant(QString()), std::nullopt},
        {"bool", QVariant(true), std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        plantPreference(prefs::kSelectedGameAppID.name, c.stored);
        EXPECT_EQ(Defaults::read(prefs::kSelectedGameAppID), c.expected) << c.name;
    }
    // The last case left a bool under this key, so this also shows that a write replaces a value
    // of another type.
    Defaults::write(prefs::kSelectedGameAppID, 271590);
    EXPECT_EQ(Defaults::read(prefs::kSelectedGameAppID), 271590);
}

// Launch keys hold paths, so the learned durations keep "/" inside one JSON text instead of settings groups.
TEST_F(DefaultsTest, StructuredValuesRoundTripAsOneJsonText) {
    // The member names carry slashes, a space, a comma, colons and letters outside ASCII, and the
    // values an escaped quote and mixed types: the characters that a settings file could split or
    // escape wrongly.
    const auto durations = json::try_parse_json(
        R"({"local:/home/ada/games/a b, c/game.exe":42,"steam:570":"x\"y","ünï":[1,2.5,true,null]})");
    ASSERT_TRUE(durations);
    const prefs::JsonKey durationsKey{"tolvane.learnedLaunchDurations.v1"};
    Defaults::write(durationsKey, *durations);
    EXPECT_EQ(Defaults::read(durationsKey), durations);
    QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    // QSettings takes "/" in a key as a group separator, so any group here would mean that part of
    // a launch key had become a settings key.
    EXPECT_EQ(settings.childGroups(), QStringList());
    EXPECT_EQ(settings.allKeys(), QStringList{QStringLiteral("tolvane.learnedLaunchDurations.v1")});

    // Text that does not parse reads as nothing, the same as an absent key.
    plantPreference(prefs::kLastProfile.name, QStringLiteral("{not json"));
    EXPECT_EQ(Defaults::read(prefs::kLastProfile), std::nullopt);
}

TEST_F(DefaultsTest, TextListsKeepEveryElementIncludingASingleOne) {
    // None and one are the edge cases. An empty list must come back as an empty list and not as
    // nothing, and QSettings' own text form would return a one-element list as a plain string. The
    // comma inside a path must not split its element.
    const std::vector<QStringList> cases = {
        {},
        {QStringLiteral("steam:570")},
        {QStringLiteral("steam:570"), QStringLiteral("local:/a,b/c.exe"), QStringLiteral("web:é")},
    };
    for (const QStringList& values : cases) {
        Defaults::write(prefs::kSavedGameKeys, values);
        EXPECT_EQ(Defaults::read(prefs::kSavedGameKeys), values);
    }
    // Elements that are not text are dropped and the others keep their order, so ["a",1,"b"] reads
    // as a, b. A JSON value that is not an array reads as nothing at all.
    plantPreference(prefs::kSavedGameKeys.name, QStringLiteral(R"(["a",1,"b"])"));
    EXPECT_EQ(Defaults::read(prefs::kSavedGameKeys), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    plantPreference(prefs::kSavedGameKeys.name, QStringLiteral(R"({"a":1})"));
    EXPECT_EQ(Defaults::read(prefs::kSavedGameKeys), std::nullopt);
}

TEST_F(DefaultsTest, KeysWithSlashesAreRefused) {
    for (const std::string_view name : {"tolvane/x", "tolvane\\x", ""}) {
        const prefs::TextKey key{name};
        // The refusal is silent: write reports nothing, and the checks below find no value under
        // the name.
        Defaults::write(key, QStringLiteral("v"));
        EXPECT_EQ(Defaults::read(key), std::nullopt);
        EXPECT_FALSE(Defaults::contains(key));
    }
    QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    // Looking at the whole store also rules out a value saved under an altered form of the name.
    EXPECT_TRUE(settings.allKeys().isEmpty());
}

// Whatever type the stored value has, the copy holds it unchanged, so nothing a reader could not make sense of
// is lost when the key is written again.
TEST_F(DefaultsTest, CopyingAsideKeepsTheStoredValueAsItIs) {
    using namespace std::chrono;
    // A fixed UTC time makes the name of the copy predictable: 09:05:07 on 17 December 2026
    // becomes 20261217T090507Z.
    const auto now = sys_days{year{2026} / 12 / 17} + hours{9} + minutes{5} + seconds{7};
    // An array without its closing bracket, bytes that are not UTF-8, a number and a bool: none is
    // a usable list of entries, yet each must survive with its type.
    const std::vector<QVariant> stored = {QVariant(QStringLiteral(R"([{"id":1},"x")")),
                                          QVariant(QByteArray("\x01\xff")), QVariant(42), QVariant(true)};
    for (const QVariant& value : stored) {
        plantPreference(prefs::kWebCustomEntries.name, value);
        // The time is the same on every pass, so each copy takes the same name and must replace
        // the one from the pass before.
        const auto aside = Defaults::copyAside(prefs::kWebCustomEntries, now);
        ASSERT_EQ(aside, "tolvane.web.customEntries.unreadable-20261217T090507Z");
        EXPECT_EQ(tolvane::testing::plantedPreference(*aside), value) << value.typeName();
        // The value is copied, not moved: the original key still holds it.
        EXPECT_EQ(tolvane::testing::plantedPreference(prefs::kWebCustomEntries.name), value);
    }
    Defaults::remove(prefs::kWebSavedIDs);
    // With nothing stored there is nothing to keep, so no name is returned and no empty copy is
    // made.
    EXPECT_EQ(Defaults::copyAside(prefs::kWebSavedIDs, now), std::nullopt);
    EXPECT_FALSE(Defaults::containsName("tolvane.web.savedIDs.unreadable-20261217T090507Z"));
}

TEST_F(DefaultsTest, TextsAndRemoval) {
    EXPECT_FALSE(Defaults::contains(prefs::kPictureMode));
    Defaults::write(prefs::kPictureMode, QStringLiteral("balanced"));
    EXPECT_TRUE(Defaults::contains(prefs::kPictureMode));
    EXPECT_EQ(Defaults::read(prefs::kPictureMode), QStringLiteral("balanced"));
    // A bool under a text key is not turned into the text "true"; it reads as nothing until the
    // key is removed or written again.
    plantPreference(prefs::kPictureMode.name, QVariant(true));
    EXPECT_EQ(Defaults::read(prefs::kPictureMode), std::nullopt);
    Defaults::remove(prefs::kPictureMode);
    EXPECT_FALSE(Defaults::contains(prefs::kPictureMode));
}

}  // namespace
}  // namespace tolvane::app
