#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace tolvane::app {

// Writes the HUD variables (logging kept on) into a bottle configuration, ignoring a missing file or a failed
// write: the bottle then keeps its former variables.
void writeHUDVariables(const std::filesystem::path& config, bool visible, bool compact);

// The performance HUD toggles (shown, compact layout) behind the shell, the display settings, the setup tour and
// the store. Every change is saved in the preferences ("tolvane.hudVisible", "tolvane.hudCompact") and written
// into the chosen bottle's configuration at once, with HUD logging always kept on so that the launch log keeps
// the frame lines telemetry reads. Each start begins hidden and compact: in the preferences, here and in the
// bottle. A bottle that cannot be written keeps its former variables; the next change or launch brings it in line.
class HUDSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isVisible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool isCompact READ isCompact WRITE setCompact NOTIFY compactChanged)

public:
    using ConfigLocation = std::function<std::filesystem::path()>;

    // The one instance of the process, writing into the chosen CrossOver bottle.
    static HUDSettings& shared();

    // Resets the stored choice and starts writing it into the bottle in the background.
    explicit HUDSettings(ConfigLocation bottleConfig, QObject* parent = nullptr);
    ~HUDSettings() override;

    bool isVisible() const { return visible_; }
    bool isCompact() const { return compact_; }
    void setVisible(bool visible);
    void setCompact(bool compact);

signals:
    void visibleChanged();
    void compactChanged();

private:
    struct Writer;
    void writeToBottle();

    ConfigLocation bottleConfig_;
    bool visible_ = false;
    bool compact_ = true;
    std::shared_ptr<Writer> writer_;
};

}  // namespace tolvane::app
