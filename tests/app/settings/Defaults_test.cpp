#include "app/settings/Defaults.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/json/JsonReader.h"

namespace tolvane::app {
namespace {

// Values planted the way another program (or a hand edit) would leave them.
void plant(const QString& key, const QVariant& value) {
    QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    settings.setValue(key, value);
}

class DefaultsTest : public ::testing::Test {
protected:
    void TearDown() override {
        QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
        settings.clear();
    }
};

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
    for (const FlagCase& c : cases) {
        plant(QStringLiteral("tolvane.flag"), c.stored);
        EXPECT_EQ(Defaults::flag(QStringLiteral("tolvane.flag")), c.expected) << c.name;
        EXPECT_EQ(Defaults::flag(QStringLiteral("tolvane.flag"), true), c.expected.value_or(true)) << c.name;
    }
    EXPECT_EQ(Defaults::flag(QStringLiteral("tolvane.absent")), std::nullopt);
}

TEST_F(DefaultsTest, AFlagIsWrittenAsABoolean) {
    Defaults::setFlag(QStringLiteral("tolvane.shareLibrary"), true);
    QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    EXPECT_EQ(settings.value(QStringLiteral("tolvane.shareLibrary")).typeId(), QMetaType::Bool);
    settings.sync();
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << settings.fileName().toStdString();
    EXPECT_TRUE(file.readAll().contains("tolvane.shareLibrary=true"));
    EXPECT_EQ(Defaults::flag(QStringLiteral("tolvane.shareLibrary")), true);
    Defaults::setFlag(QStringLiteral("tolvane.shareLibrary"), false);
    EXPECT_EQ(Defaults::flag(QStringLiteral("tolvane.shareLibrary")), false);
}

struct IntegerCase {
    const char* name;
    QVariant stored;
    std::optional<std::int64_t> expected;
};

TEST_F(DefaultsTest, IntegersReadBackFromNumbersOrPlainDecimalText) {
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
        plant(QStringLiteral("tolvane.selectedGameAppID"), c.stored);
        EXPECT_EQ(Defaults::integer(QStringLiteral("tolvane.selectedGameAppID")), c.expected) << c.name;
    }
    Defaults::setInteger(QStringLiteral("tolvane.selectedGameAppID"), 271590);
    EXPECT_EQ(Defaults::integer(QStringLiteral("tolvane.selectedGameAppID")), 271590);
}

// Launch keys hold paths, so the learned durations keep "/" inside one JSON text instead of settings groups.
TEST_F(DefaultsTest, StructuredValuesRoundTripAsOneJsonText) {
    const auto durations = json::try_parse_json(
        R"({"local:/home/ada/games/a b, c/game.exe":42,"steam:570":"x\"y","ünï":[1,2.5,true,null]})");
    ASSERT_TRUE(durations);
    Defaults::setJsonValue(QStringLiteral("tolvane.learnedLaunchDurations.v1"), *durations);
    EXPECT_EQ(Defaults::jsonValue(QStringLiteral("tolvane.learnedLaunchDurations.v1")), durations);
    QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    EXPECT_EQ(settings.childGroups(), QStringList());
    EXPECT_EQ(settings.allKeys(), QStringList{QStringLiteral("tolvane.learnedLaunchDurations.v1")});

    plant(QStringLiteral("tolvane.lastProfile"), QStringLiteral("{not json"));
    EXPECT_EQ(Defaults::jsonValue(QStringLiteral("tolvane.lastProfile")), std::nullopt);
}

TEST_F(DefaultsTest, TextListsKeepEveryElementIncludingASingleOne) {
    const std::vector<QStringList> cases = {
        {},
        {QStringLiteral("steam:570")},
        {QStringLiteral("steam:570"), QStringLiteral("local:/a,b/c.exe"), QStringLiteral("web:é")},
    };
    for (const QStringList& values : cases) {
        Defaults::setTextList(QStringLiteral("tolvane.savedGameKeys"), values);
        EXPECT_EQ(Defaults::textList(QStringLiteral("tolvane.savedGameKeys")), values);
    }
    plant(QStringLiteral("tolvane.savedGameKeys"), QStringLiteral(R"(["a",1,"b"])"));
    EXPECT_EQ(Defaults::textList(QStringLiteral("tolvane.savedGameKeys")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    plant(QStringLiteral("tolvane.savedGameKeys"), QStringLiteral(R"({"a":1})"));
    EXPECT_EQ(Defaults::textList(QStringLiteral("tolvane.savedGameKeys")), std::nullopt);
}

TEST_F(DefaultsTest, KeysWithSlashesAreRefused) {
    for (const QString& key : {QStringLiteral("tolvane/x"), QStringLiteral("tolvane\\x"), QString()}) {
        Defaults::setText(key, QStringLiteral("v"));
        EXPECT_EQ(Defaults::text(key), std::nullopt);
        EXPECT_FALSE(Defaults::contains(key));
    }
    QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    EXPECT_TRUE(settings.allKeys().isEmpty());
}

TEST_F(DefaultsTest, TextsAndRemoval) {
    EXPECT_FALSE(Defaults::contains(QStringLiteral("tolvane.pictureMode")));
    Defaults::setText(QStringLiteral("tolvane.pictureMode"), QStringLiteral("balanced"));
    EXPECT_TRUE(Defaults::contains(QStringLiteral("tolvane.pictureMode")));
    EXPECT_EQ(Defaults::text(QStringLiteral("tolvane.pictureMode")), QStringLiteral("balanced"));
    plant(QStringLiteral("tolvane.pictureMode"), QVariant(true));
    EXPECT_EQ(Defaults::text(QStringLiteral("tolvane.pictureMode")), std::nullopt);
    Defaults::remove(QStringLiteral("tolvane.pictureMode"));
    EXPECT_FALSE(Defaults::contains(QStringLiteral("tolvane.pictureMode")));
}

}  // namespace
}  // namespace tolvane::app
