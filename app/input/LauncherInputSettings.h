#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <array>

#include "app/input/InputKinds.h"

namespace tolvane::app::input {

// The launcher's input and display preferences, kept for the SteamOS engine (CrossOver and Wine games get
// controllers, keyboard and mouse from the desktop directly). Each is read once from its plain preference key when
// the object is made (a missing or unreadable value gives the default, and is left as it is) and written back at
// every assignment, also of the same value; a change is announced first. One process-wide instance is shared by
// the settings window, the input page and the setup tour, so a change on one shows on the others. GUI thread.
class LauncherInputSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool virtualPad READ virtualPad WRITE setVirtualPad NOTIFY virtualPadChanged)
    Q_PROPERTY(QString inputMode READ inputModeText WRITE setInputModeText NOTIFY inputModeChanged)
    Q_PROPERTY(QString padType READ padTypeText WRITE setPadTypeText NOTIFY padTypeChanged)
    Q_PROPERTY(QString padTypeDescription READ padTypeDescription NOTIFY padTypeChanged)
    Q_PROPERTY(bool dualSensePassthrough READ dualSensePassthrough WRITE setDualSensePassthrough NOTIFY
                   dualSensePassthroughChanged)
    Q_PROPERTY(bool additionalPads READ additionalPads WRITE setAdditionalPads NOTIFY additionalPadsChanged)
    Q_PROPERTY(bool swapABXY READ swapABXY WRITE setSwapABXY NOTIFY swapABXYChanged)
    Q_PROPERTY(int stickDeadzone READ stickDeadzone WRITE setStickDeadzone NOTIFY stickDeadzoneChanged)
    Q_PROPERTY(bool followMacKeyboard READ followMacKeyboard WRITE setFollowMacKeyboard NOTIFY followMacKeyboardChanged)
    Q_PROPERTY(bool followMacTime READ followMacTime WRITE setFollowMacTime NOTIFY followMacTimeChanged)
    Q_PROPERTY(bool captureMouse READ captureMouse WRITE setCaptureMouse NOTIFY captureMouseChanged)
    Q_PROPERTY(int refreshRate READ refreshRate WRITE setRefreshRate NOTIFY refreshRateChanged)
    Q_PROPERTY(bool showMetalHUD READ showMetalHUD CONSTANT)
    // One map a pad type, in order: {value, label, description}.
    Q_PROPERTY(QVariantList padTypeOptions READ padTypeOptions CONSTANT)
    // One map an input mode, in order: {value, label, symbol}.
    Q_PROPERTY(QVariantList inputModeOptions READ inputModeOptions CONSTANT)
    // The refresh rates offered, in hertz, in order.
    Q_PROPERTY(QVariantList refreshRates READ refreshRateOptions CONSTANT)

public:
    static constexpr std::array<int, 10> kRefreshRates = {30, 48, 50, 60, 72, 75, 90, 100, 120, 144};

    explicit LauncherInputSettings(QObject* parent = nullptr);
    static LauncherInputSettings& shared();

    bool virtualPad() const { return virtualPad_; }
    void setVirtualPad(bool on);
    InputMode inputMode() const { return inputMode_; }
    // Also switches the virtual controller: off for the keyboard, on for the other two.
    void setInputMode(InputMode mode);
    QString inputModeText() const;
    // Texts that name no mode are ignored.
    void setInputModeText(const QString& raw);
    PadType padType() const { return padType_; }
    void setPadType(PadType type);
    QString padTypeText() const;
    void setPadTypeText(const QString& raw);
    QString padTypeDescription() const;
    bool dualSensePassthrough() const { return dualSensePassthrough_; }
    void setDualSensePassthrough(bool on);
    bool additionalPads() const { return additionalPads_; }
    void setAdditionalPads(bool on);
    bool swapABXY() const { return swapABXY_; }
    void setSwapABXY(bool on);
    int stickDeadzone() const { return stickDeadzone_; }
    void setStickDeadzone(int percent);
    // The deadzone slider's value, rounded to the nearest whole percent (halves away from zero).
    Q_INVOKABLE void setStickDeadzoneFromSlider(double value);
    bool followMacKeyboard() const { return followMacKeyboard_; }
    void setFollowMacKeyboard(bool on);
    bool followMacTime() const { return followMacTime_; }
    void setFollowMacTime(bool on);
    bool captureMouse() const { return captureMouse_; }
    void setCaptureMouse(bool on);
    int refreshRate() const { return refreshRate_; }
    void setRefreshRate(int hertz);
    bool showMetalHUD() const { return showMetalHUD_; }

    QVariantList padTypeOptions() const;
    QVariantList inputModeOptions() const;
    QVariantList refreshRateOptions() const;

signals:
    void virtualPadChanged();
    void inputModeChanged();
    void padTypeChanged();
    void dualSensePassthroughChanged();
    void additionalPadsChanged();
    void swapABXYChanged();
    void stickDeadzoneChanged();
    void followMacKeyboardChanged();
    void followMacTimeChanged();
    void captureMouseChanged();
    void refreshRateChanged();

private:
    bool virtualPad_;
    InputMode inputMode_;
    PadType padType_;
    bool dualSensePassthrough_;
    bool additionalPads_;
    bool swapABXY_;
    int stickDeadzone_;
    bool followMacKeyboard_;
    bool followMacTime_;
    bool captureMouse_;
    int refreshRate_;
    bool showMetalHUD_;
};

}  // namespace tolvane::app::input
