// The pad of port 0: keyboard keys the consoles page forwards, ORed with the first game controller.
#include "app/emulation/PadMapping.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/platform/sdl/SdlGamepads.h"

namespace tolvane::app::emulation {

void ZentarisEngine::setKeyButton(int mask, bool down) {
    const auto bits = static_cast<std::uint16_t>(mask);
    if (down) {
        keyboardButtons_ |= bits;
    } else {
        keyboardButtons_ &= static_cast<std::uint16_t>(~bits);
    }
    publishPad();
}

void ZentarisEngine::publishPad() {
    // The controller is sampled before the cell's lock is taken; keys give buttons only.
    ZentPadState pad = gamepads_ ? mapGamepadReading(gamepads_->readFirst()) : ZentPadState{};
    pad.buttons |= keyboardButtons_;
    padState_->store(pad);
}

void ZentarisEngine::refreshGamepadStatus() {
    if (!gamepads_) gamepads_ = std::make_unique<platform::sdl::SdlGamepads>();
    if (const auto name = gamepads_->firstName()) {
        setConnectedGamepadName(QString::fromStdString(*name));
        devicePumpTimer_.stop();
        if (!pollingGamepad_) {
            pollingGamepad_ = true;
            nextPollDeadline_ = pollClock_->now();
            armGamepadPoll();
        }
    } else {
        setConnectedGamepadName(QString());
        pollingGamepad_ = false;
        gamepadPollTimer_.stop();
        devicePumpTimer_.start();
    }
}

void ZentarisEngine::watchGamepads() {
    if (!gamepads_) refreshGamepadStatus();
}

void ZentarisEngine::armGamepadPoll() {
    gamepadPollTimer_.start(millisecondsToNextTick(nextPollDeadline_, pollClock_->now(), 1.0 / 60));
}

void ZentarisEngine::pumpGamepadEvents() {
    if (gamepads_->pump()) refreshGamepadStatus();
}

}  // namespace tolvane::app::emulation
