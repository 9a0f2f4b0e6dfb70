/*
 * Checks how the launcher's input preferences load, fall back and are written. A settings object
 * reads the stored values when it is constructed, and its setters write straight to the
 * preferences, so a test plants raw values first and builds the object afterwards. The raw helpers
 * show the stored type as well as the value. The preference store is shared by the tests, which is
 * why the fixture clears its keys around each one.
 */
#include "app/input/LauncherInputSettings.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/settings/Defaults.h"
#include "tests/app/support/RawPreferences.h"

namespace tolvane::app::input {
namespace {

using tolvane::testing::plantedPreference;
using tolvane::testing::plantPreference;

// The keys that the fixture clears and that the first test looks for. A new preference has to be
// added here too, or its value would leak from one test into the next.
constexpr std::string_view kKeys[] = {"virtualPad",     "inputMode",    "padType",       "dualSensePassthrough",
                                      "additionalPads", "swapABXY",     "stickDeadzone", "followMacKeyboard",
                                      "followMacTime",  "captureMouse", "refreshRate",   "showMetalHUD"};

// Clears before a test as well as after it, so values left by an aborted run cannot change the
// defaults that a test expects.
class LauncherInputSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        for (const std::string_view key : kKeys) Defaults::removeName(key);
    }
};

TEST_F(LauncherInputSettingsTest, EmptyDomainGivesTheDefaultsAndWritesNothing) {
    const LauncherInputSettings settings;
    EXPECT_TRUE(settings.virtualPad());
    EXPECT_EQ(settings.inputMode(), InputMode::controller);
    EXPECT_EQ(settings.padType(), PadType::automatic);
    EXPECT_TRUE(settings.dualSensePassthrough());
    EXPECT_TRUE(settings.additionalPads());
    EXPECT_FALSE(settings.swapABXY());
    EXPECT_EQ(settings.stickDeadzone(), 0);
    EXPECT_TRUE(settings.followMacKeyboard());
    EXPECT_TRUE(settings.followMacTime());
    EXPECT_TRUE(settings.captureMouse());
    EXPECT_EQ(settings.refreshRate(), 120);
    EXPECT_FALSE(settings.showMetalHUD());
    // Loading must not store the defaults: a key that exists means that the user chose a value,
    // and this difference would be lost.
    for (const std::string_view key : kKeys) EXPECT_FALSE(Defaults::containsName(key)) << key;
}

// One raw value under a preference key and what the named Qt property must give after loading. The
// two differ when the stored value cannot be read as its type.
struct StoredCase {
    const char* key;
    QVariant stored;
    const char* property;
    QVariant loaded;
};

TEST_F(LauncherInputSettingsTest, StoredValuesLoadOnlyWhenTheyReadAsTheirType) {
    // A value that does not read as its type gives the default: "4.5" is no whole number and gives
    // 0, and 99999999999 does not fit a 32-bit int and gives 120. Numbers stored as text are
    // accepted. Mode and pad names must match exactly, so "Keyboard" falls back to controller.
    const StoredCase cases[] = {
        {"stickDeadzone", QStringLiteral("45"), "stickDeadzone", 45},
        {"stickDeadzone", 45, "stickDeadzone", 45},
        {"stickDeadzone", QStringLiteral("abc"), "stickDeadzone", 0},
        {"stickDeadzone", QStringLiteral("4.5"), "stickDeadzone", 0},
        {"refreshRate", QStringLiteral("abc"), "refreshRate", 120},
        {"refreshRate", QStringLiteral("61"), "refreshRate", 61},
        {"refreshRate", QStringLiteral("99999999999"), "refreshRate", 120},
        {"inputMode", QStringLiteral("keyboard"), "inputMode", QStringLiteral("keyboard")},
        {"inputMode", QStringLiteral("Keyboard"), "inputMode", QStringLiteral("controller")},
        {"inputMode", QStringLiteral("both"), "inputMode", QStringLiteral("both")},
        {"inputMode", QStringLiteral("gamepad"), "inputMode", QStringLiteral("controller")},
        {"padType", QStringLiteral("dualshock4"), "padType", QStringLiteral("dualshock4")},
        {"padType", QStringLiteral("DualSense"), "padType", QStringLiteral("auto")},
        {"swapABXY", QStringLiteral("true"), "swapABXY", true},
        {"swapABXY", QStringLiteral("yes"), "swapABXY", false},
        {"virtualPad", false, "virtualPad", false},
        {"virtualPad", QStringLiteral("1"), "virtualPad", true},
        {"showMetalHUD", true, "showMetalHUD", true},
    };
    for (const StoredCase& c : cases) {
        // Several rows use the same key, so the store is emptied for each one. The settings object
        // is built after planting because it would not see a value planted later.
        clear();
        plantPreference(c.key, c.stored);
        const LauncherInputSettings settings;
        EXPECT_EQ(settings.property(c.property), c.loaded) << c.key << " = " << c.stored.toString().toStdString();
        // Loading repairs nothing: the stored value stays as it was.
        EXPECT_EQ(plantedPreference(c.key), c.stored) << c.key;
    }
}

// Setting a value that is already in force sends no change signal but is still written. This
// stores a choice equal to the default, and it turns a number kept as text into a real number.
TEST_F(LauncherInputSettingsTest, EveryAssignmentWritesItsKeyAlsoOfTheSameValue) {
    plantPreference("stickDeadzone", QStringLiteral("45"));
    LauncherInputSettings settings;
    QSignalSpy changed(&settings, &LauncherInputSettings::stickDeadzoneChanged);
    settings.setStickDeadzone(45);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Defaults::read(prefs::kStickDeadzone), 45);
    // The planted value was the text "45". An integer type here proves that the setter wrote it
    // anew, although the number is the same.
    EXPECT_EQ(plantedPreference("stickDeadzone").typeId(), QMetaType::LongLong);

    settings.setSwapABXY(false);
    // False is already the default, yet the key now exists in the store.
    EXPECT_EQ(plantedPreference("swapABXY"), QVariant(false));
    settings.setRefreshRate(144);
    EXPECT_EQ(Defaults::read(prefs::kRefreshRate), 144);
    settings.setPadTypeText(QStringLiteral("dualshock4"));
    EXPECT_EQ(plantedPreference("padType"), QStringLiteral("dualshock4"));
    EXPECT_EQ(settings.padTypeDescription(), "The controller itself: touchpad, motion and lightbar.");
    // A name that is no pad type is ignored and leaves the earlier choice in place; it does not
    // fall back to automatic.
    settings.setPadTypeText(QStringLiteral("nothing"));
    EXPECT_EQ(settings.padType(), PadType::dualShock4);
}

// The mode decides the virtual pad and both keys are written together: keyboard alone switches the
// pad off, both switches it on again. The two steps run in this order because the pad is on by
// default, so only after the first can the second show a change.
TEST_F(LauncherInputSettingsTest, InputModeSwitchesTheVirtualController) {
    LauncherInputSettings settings;
    settings.setInputMode(InputMode::keyboard);
    EXPECT_EQ(plantedPreference("inputMode"), QStringLiteral("keyboard"));
    EXPECT_EQ(plantedPreference("virtualPad"), QVariant(false));
    EXPECT_FALSE(settings.virtualPad());
    settings.setInputModeText(QStringLiteral("both"));
    EXPECT_EQ(plantedPreference("inputMode"), QStringLiteral("both"));
    EXPECT_EQ(plantedPreference("virtualPad"), QVariant(true));
    EXPECT_TRUE(settings.virtualPad());
}

TEST_F(LauncherInputSettingsTest, DeadzoneSliderRoundsHalvesAwayFromZero) {
    LauncherInputSettings settings;
    // 12.5 is the telling case: it must give 13, where rounding halves to the even number would
    // give 12. 29.5 gives 30 under either rule, and 0.4 drops to 0.
    const std::pair<double, int> cases[] = {{12.5, 13}, {0.4, 0}, {29.5, 30}, {7.0, 7}};
    for (const auto& [slider, stored] : cases) {
        settings.setStickDeadzoneFromSlider(slider);
        EXPECT_EQ(Defaults::read(prefs::kStickDeadzone), stored) << slider;
    }
}

}  // namespace
}  // namespace tolvane::app::input
