#pragma once

#include <QObject>

#include <functional>

namespace tolvane::app::webgames {

// Watches the whole application's key presses while the web games page is shown: Escape leaves the stage's
// immersive mode and goes no further, but only while the stage is immersive. Every other key, and Escape at any
// other time, reaches the page and the rest of the application unchanged.
class ImmersiveEscapeFilter : public QObject {
public:
    ImmersiveEscapeFilter(std::function<bool()> isImmersive, std::function<void()> leave, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> isImmersive_;
    std::function<void()> leave_;
};

}  // namespace tolvane::app::webgames
