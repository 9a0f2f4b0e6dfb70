#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

class QTimer;

namespace tolvane::app::cinema {

// One-shot timed actions on the GUI thread. The cinema controller's timers and waits run on it, so tests can
// drive them on a clock of their own instead of waiting in real time.
class Ticker {
public:
    using Id = std::uint64_t;
    virtual ~Ticker() = default;

    // Runs `action` once after `delay`; the id cancels it.
    virtual Id after(std::chrono::milliseconds delay, std::function<void()> action) = 0;
    // Cancelling an id that has run or was cancelled already does nothing.
    virtual void cancel(Id id) = 0;
};

// The event loop's timers (precise timers: the monitors' periods are part of their behaviour).
class EventLoopTicker final : public QObject, public Ticker {
    Q_OBJECT
public:
    explicit EventLoopTicker(QObject* parent = nullptr);
    ~EventLoopTicker() override;

    Id after(std::chrono::milliseconds delay, std::function<void()> action) override;
    void cancel(Id id) override;

private:
    std::map<Id, QTimer*> pending_;
    Id next_ = 1;
};

}  // namespace tolvane::app::cinema
