#include "app/crossover/HUDSettings.h"

#include <thread>

#include "app/crossover/BottleWideWrite.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/LaunchTelemetry.h"
#include "app/files/StateFiles.h"
#include "app/settings/Defaults.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "core/patchers/PatchError.h"

namespace tolvane::app {

void writeHUDVariables(const std::filesystem::path& config, bool visible, bool compact) {
    CrossOverEngine::makeMissingWineBottleConfig(config);
    try {
        patchers::BottleConfigPatcher::applyEnvironmentVariables(
            patchers::BottleConfigPatcher::hudVariables(visible, compact, true, CrossOverEngine::frameLogFolderMade()),
            config, false, kBottleWideGame);
    } catch (const patchers::PatchError& error) {
        // A configuration the patcher does not understand whole is left as it is, with a copy beside it: told.
        // Otherwise there is no bottle configuration, or the read-back failed and the former text is back.
        if (error.kind() == patchers::PatchError::Kind::notUnderstood) {
            statefiles::tellSetAside({config, "could not be read whole (it looks damaged)", error.backup(), true});
        }
    } catch (const std::exception&) {
        // No bottle configuration that could be read.
    }
}

// Orders the start-up write against the setters' writes: once the user changed a toggle, the start-up write
// (which may still be waiting for its thread) must not put the old choice back over the new one.
struct HUDSettings::Writer {
    std::mutex mutex;
    bool userChanged = false;
};

HUDSettings& HUDSettings::shared() {
    static HUDSettings* instance = new HUDSettings([] { return CrossOverEngine::bottleConfigURL(); });
    return *instance;
}

HUDSettings::HUDSettings(ConfigLocation bottleConfig, QObject* parent)
    : QObject(parent), bottleConfig_(std::move(bottleConfig)), writer_(std::make_shared<Writer>()) {
    Defaults::write(prefs::kHUDVisible, false);
    Defaults::write(prefs::kHUDCompact, true);
    std::thread([writer = writer_, config = bottleConfig_()] {
        const std::lock_guard lock(writer->mutex);
        if (!writer->userChanged) writeHUDVariables(config, false, true);
    }).detach();
}

HUDSettings::~HUDSettings() = default;

void HUDSettings::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Defaults::write(prefs::kHUDVisible, visible);
    writeToBottle();
    emit visibleChanged();
}

void HUDSettings::setCompact(bool compact) {
    if (compact == compact_) return;
    compact_ = compact;
    Defaults::write(prefs::kHUDCompact, compact);
    writeToBottle();
    emit compactChanged();
}

void HUDSettings::writeToBottle() {
    const std::lock_guard lock(writer_->mutex);
    writer_->userChanged = true;
    writeHUDVariables(bottleConfig_(), visible_, compact_);
}

}  // namespace tolvane::app
