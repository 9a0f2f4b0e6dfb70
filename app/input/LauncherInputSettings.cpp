/*
 * Loads the input and display preferences from Defaults at construction and serves them from
 * memory afterwards. Each setter hands the new value to publishValue with its change signal and
 * then writes the preference key. Modes and pad types cross to the pages and to storage as the raw
 * texts of InputKinds, so the option lists, the text setters and the stored values share one
 * vocabulary.
 */
#include "app/input/LauncherInputSettings.h"

#include <QVariantMap>

#include <cmath>
#include <limits>

#include "app/modelbase/PublishedValue.h"
#include "app/settings/Defaults.h"
#include "app/text/QtText.h"

namespace tolvane::app::input {

namespace {

constexpr int kDefaultStickDeadzone = 0;
constexpr int kDefaultRefreshRate = 120;

// A stored whole number that fits, else the default.
int storedInteger(const prefs::IntegerKey& key, int fallback) {
    // The key holds 64 bits while the members are int: a stored 3000000000 exceeds the int maximum
    // of 2147483647 and gives the fallback instead of being cut to a wrong number. Only the int
    // range is checked here, not whether the number suits the setting.
    const std::optional<std::int64_t> value = Defaults::read(key);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return static_cast<int>(*value);
}

// An absent key becomes an empty text, which matches no raw value and so leads both callers to
// their defaults.
std::string storedText(const prefs::TextKey& key) { return Defaults::read(key).value_or(QString()).toStdString(); }

// "keyboard" and "both" exactly; anything else, an absent key too, is the controller.
InputMode storedInputMode() {
    const std::optional<InputMode> mode = inputModeFromRaw(storedText(prefs::kInputMode));
    // A stored "controller" parses but fails both comparisons, and so reaches the same result as
    // an unknown text.
    return mode == InputMode::keyboard || mode == InputMode::both ? *mode : InputMode::controller;
}

}  // namespace

// The members are filled directly and not through the setters, so loading emits no signal and
// writes nothing back. The virtual pad and the input mode are read independently: a pad switched
// by hand after the mode was chosen keeps its state on the next start. The Metal HUD flag has no
// setter and stays as read here for the object's lifetime.
LauncherInputSettings::LauncherInputSettings(QObject* parent)
    : QObject(parent),
      virtualPad_(Defaults::read(prefs::kVirtualPad)),
      inputMode_(storedInputMode()),
      padType_(padTypeFromRaw(storedText(prefs::kPadType)).value_or(PadType::automatic)),
      dualSensePassthrough_(Defaults::read(prefs::kDualSensePassthrough)),
      additionalPads_(Defaults::read(prefs::kAdditionalPads)),
      swapABXY_(Defaults::read(prefs::kSwapABXY)),
      stickDeadzone_(storedInteger(prefs::kStickDeadzone, kDefaultStickDeadzone)),
      followMacKeyboard_(Defaults::read(prefs::kFollowMacKeyboard)),
      followMacTime_(Defaults::read(prefs::kFollowMacTime)),
      captureMouse_(Defaults::read(prefs::kCaptureMouse)),
      refreshRate_(storedInteger(prefs::kRefreshRate, kDefaultRefreshRate)),
      showMetalHUD_(Defaults::read(prefs::kShowMetalHUD)) {}

LauncherInputSettings& LauncherInputSettings::shared() {
    // Created on the first call and deliberately never deleted, so references stay valid until the
    // process ends and no destructor runs during static teardown. As a QObject it belongs to the
    // thread that makes this first call.
    static auto* settings = new LauncherInputSettings;
    return *settings;
}

// Leaves the input mode alone: the link between the two runs only from the mode to the pad.
void LauncherInputSettings::setVirtualPad(bool on) {
    publishValue(this, virtualPad_, on, &LauncherInputSettings::virtualPadChanged);
    Defaults::write(prefs::kVirtualPad, on);
}

void LauncherInputSettings::setInputMode(InputMode mode) {
    publishValue(this, inputMode_, mode, &LauncherInputSettings::inputModeChanged);
    Defaults::write(prefs::kInputMode, qtText(rawValue(mode)));
    // Goes through the setter so that the pad is published and stored as well. It overrides an
    // earlier manual choice, even when the same mode is set again: with "both" selected and the
    // pad switched off, choosing "both" once more switches it on.
    setVirtualPad(mode != InputMode::keyboard);
}

QString LauncherInputSettings::inputModeText() const { return qtText(rawValue(inputMode_)); }

void LauncherInputSettings::setInputModeText(const QString& raw) {
    // The comparison is exact, so "Keyboard" with a capital matches nothing, and then neither the
    // mode, the pad nor the stored key changes.
    if (const std::optional<InputMode> mode = inputModeFromRaw(raw.toStdString())) setInputMode(*mode);
}

void LauncherInputSettings::setPadType(PadType type) {
    publishValue(this, padType_, type, &LauncherInputSettings::padTypeChanged);
    Defaults::write(prefs::kPadType, qtText(rawValue(type)));
}

QString LauncherInputSettings::padTypeText() const { return qtText(rawValue(padType_)); }

void LauncherInputSettings::setPadTypeText(const QString& raw) {
    if (const std::optional<PadType> type = padTypeFromRaw(raw.toStdString())) setPadType(*type);
}

// Derived from padType_ and never stored, which is why it shares padTypeChanged.
QString LauncherInputSettings::padTypeDescription() const { return qtText(description(padType_)); }

void LauncherInputSettings::setDualSensePassthrough(bool on) {
    publishValue(this, dualSensePassthrough_, on, &LauncherInputSettings::dualSensePassthroughChanged);
    Defaults::write(prefs::kDualSensePassthrough, on);
}

void LauncherInputSettings::setAdditionalPads(bool on) {
    publishValue(this, additionalPads_, on, &LauncherInputSettings::additionalPadsChanged);
    Defaults::write(prefs::kAdditionalPads, on);
}

void LauncherInputSettings::setSwapABXY(bool on) {
    publishValue(this, swapABXY_, on, &LauncherInputSettings::swapABXYChanged);
    Defaults::write(prefs::kSwapABXY, on);
}

// The number is taken as given, with no limit to 0 to 100; a caller has to keep to the range.
void LauncherInputSettings::setStickDeadzone(int percent) {
    publishValue(this, stickDeadzone_, percent, &LauncherInputSettings::stickDeadzoneChanged);
    Defaults::write(prefs::kStickDeadzone, percent);
}

void LauncherInputSettings::setStickDeadzoneFromSlider(double value) {
    // Rounding NaN or an infinity to an integer has no defined result, so such a value leaves the
    // setting untouched.
    if (!std::isfinite(value)) return;
    // 12.4 becomes 12 and 12.5 becomes 13.
    setStickDeadzone(static_cast<int>(std::lround(value)));
}

void LauncherInputSettings::setFollowMacKeyboard(bool on) {
    publishValue(this, followMacKeyboard_, on, &LauncherInputSettings::followMacKeyboardChanged);
    Defaults::write(prefs::kFollowMacKeyboard, on);
}

void LauncherInputSettings::setFollowMacTime(bool on) {
    publishValue(this, followMacTime_, on, &LauncherInputSettings::followMacTimeChanged);
    Defaults::write(prefs::kFollowMacTime, on);
}

void LauncherInputSettings::setCaptureMouse(bool on) {
    publishValue(this, captureMouse_, on, &LauncherInputSettings::captureMouseChanged);
    Defaults::write(prefs::kCaptureMouse, on);
}

// Accepts rates outside kRefreshRates too; that list only supplies the choices offered.
void LauncherInputSettings::setRefreshRate(int hertz) {
    publishValue(this, refreshRate_, hertz, &LauncherInputSettings::refreshRateChanged);
    Defaults::write(prefs::kRefreshRate, hertz);
}

QVariantList LauncherInputSettings::padTypeOptions() const {
    QVariantList options;
    for (const PadType type : kAllPadTypes) {
        // The value entry is the raw text that setPadTypeText accepts, so a page can hand a
        // selected option straight back.
        options.push_back(QVariantMap{{QStringLiteral("value"), qtText(rawValue(type))},
                                      {QStringLiteral("label"), qtText(label(type))},
                                      {QStringLiteral("description"), qtText(description(type))}});
    }
    return options;
}

QVariantList LauncherInputSettings::inputModeOptions() const {
    QVariantList options;
    for (const InputMode mode : kAllInputModes) {
        options.push_back(QVariantMap{{QStringLiteral("value"), qtText(rawValue(mode))},
                                      {QStringLiteral("label"), qtText(label(mode))},
                                      {QStringLiteral("symbol"), qtText(symbol(mode))}});
    }
    return options;
}

QVariantList LauncherInputSettings::refreshRateOptions() const {
    QVariantList rates;
    for (const int rate : kRefreshRates) rates.push_back(rate);
    return rates;
}

}  // namespace tolvane::app::input
