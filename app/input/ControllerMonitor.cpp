/*
 * Keeps a snapshot of the connected controllers read from SDL and turns it into the rows and texts
 * the pages show. Queries go through snapshot(), which calls sdl(): its first call creates the SDL
 * object, registers the change callback and reads the list, and later queries reuse the stored
 * list. While following is on, a timer pumps SDL, and the change callback posts a refresh to the
 * monitor, which reads the list again and announces it.
 */
#include "app/input/ControllerMonitor.h"

#include <QPointer>
#include <QVariantMap>

#include "app/input/ControllerTexts.h"
#include "app/text/QtText.h"
#include "app/threads/Background.h"

namespace tolvane::app::input {

namespace {

constexpr int kPumpIntervalMs = 500;

}  // namespace

ControllerMonitor::ControllerMonitor(QObject* parent) : QObject(parent) {
    pump_.setInterval(kPumpIntervalMs);
    connect(&pump_, &QTimer::timeout, this, [this] { sdl().pump(); });
}

ControllerMonitor::~ControllerMonitor() = default;

platform::sdl::SdlControllers& ControllerMonitor::sdl() const {
    if (sdl_) return *sdl_;
    sdl_ = std::make_unique<platform::sdl::SdlControllers>();
    // SDL may notice a change while another owner pumps it; the list is read again on the GUI thread.
    QPointer<ControllerMonitor> self(const_cast<ControllerMonitor*>(this));
    // The QPointer turns null when the monitor is destroyed, so a late callback holds no dangling
    // pointer. The const_cast is needed because a const query may get here first, while refresh()
    // is not const.
    sdl_->onChange([self] {
        postToOwner(self, [](ControllerMonitor& monitor) {
            // Tested when the posted call runs, so a change still queued when following is
            // switched off does not refresh the list.
            if (monitor.following_) monitor.refresh();
        });
    });
    read();
    return *sdl_;
}

void ControllerMonitor::read() const {
    // SDL finds the machine's devices that came or went only when it is pumped, and nothing else may be pumping it.
    sdl_->pump();
    controllers_ = sdl_->connected();
}

const std::vector<platform::sdl::ConnectedController>& ControllerMonitor::snapshot() const {
    sdl();
    return controllers_;
}

QVariantList ControllerMonitor::controllers() const {
    QVariantList rows;
    std::size_t position = 0;
    for (const platform::sdl::ConnectedController& controller : snapshot()) {
        const std::string name = controllerName(controller.name, controller.category);
        const std::optional<std::string> battery = batteryText(controller.batteryLevel);
        rows.push_back(QVariantMap{
            {QStringLiteral("name"), QString::fromStdString(name)},
            {QStringLiteral("category"),
             controller.category == name ? QString() : QString::fromStdString(controller.category)},
            {QStringLiteral("slotNumber"), slotNumber(position, controller.playerIndex)},
            {QStringLiteral("batteryText"), battery ? QString::fromStdString(*battery) : QString()},
            {QStringLiteral("batterySymbol"), battery ? qtText(batterySymbol(*controller.batteryLevel)) : QString()},
        });
        ++position;
    }
    return rows;
}

QString ControllerMonitor::connectedText() const {
    if (snapshot().empty()) return QStringLiteral("No Controllers");
    // Reading controllers_ directly is fine here, since snapshot() above has filled it.
    return QString::number(controllers_.size()) + QStringLiteral(" Connected");
}

void ControllerMonitor::setFollowing(bool follow) {
    if (follow == following_) return;
    following_ = follow;
    if (following_) {
        sdl();
        pump_.start();
    } else {
        pump_.stop();
    }
    emit followingChanged();
}

void ControllerMonitor::refresh() {
    if (sdl_) {
        read();
    } else {
        // The first sdl() call already reads the list, so read() is not called a second time.
        sdl();
    }
    emit controllersChanged();
}

void ControllerMonitor::refreshWhenRead() {
    if (sdl_) refresh();
}

}  // namespace tolvane::app::input
