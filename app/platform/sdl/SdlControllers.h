#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace tolvane::app::platform::sdl {

class SdlSubsystem;

// One game controller as SDL reports it now.
struct ConnectedController {
    // The device's own name; may be empty.
    std::string name;
    // The kind of controller ("DualSense", "Xbox One", ...); empty when SDL does not know it or it is virtual.
    std::string category;
    // 0 for player 1, ...; none when SDL gave it no player.
    std::optional<int> playerIndex;
    // 0.0 to 1.0, from the device's power supply as the kernel reports it; none without one.
    std::optional<double> batteryLevel;
};

// The game controllers SDL can map, read through the process's one SDL holder. SDL announces a controller's
// arrival and departure as it happens (a virtual pad's at once); devices of the machine are found when SDL is
// pumped. Reading and pumping belong to the GUI thread.
class SdlControllers {
public:
    // `sysfs` is where the kernel's device tree is mounted (tests give a tree of their own).
    explicit SdlControllers(std::filesystem::path sysfs = "/sys");
    ~SdlControllers();
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;

    // `changed` runs, on the thread where SDL noticed it, after each connection or disconnection.
    void onChange(std::function<void()> changed);
    // The connected controllers, in SDL's device order.
    std::vector<ConnectedController> connected() const;
    // Lets SDL look for devices that came or went.
    void pump();

private:
    static int watch(void* self, SDL_Event* event);

    std::filesystem::path sysfs_;
    std::unique_ptr<SdlSubsystem> subsystem_;
    std::function<void()> changed_;
};

// The charge of the device at `devicePath` (an input event or hidraw node) from the `capacity` of a power supply
// that the kernel lists under it; none when it lists none or the capacity is not a whole number from 0 to 100.
std::optional<double> batteryLevel(const std::filesystem::path& devicePath, const std::filesystem::path& sysfs);

}  // namespace tolvane::app::platform::sdl
