/*
 * Keeps darkScheme_ in step with the application's palette, read at construction and again at each
 * palette change that the event filter sees.
 */
#include "app/qml/design/DesktopAppearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace tolvane::design {

DesktopAppearance::DesktopAppearance(QObject* parent) : QObject(parent) {
    readPalette();
    // A palette change is announced to the application object itself.
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

bool DesktopAppearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) readPalette();
    return QObject::eventFilter(watched, event);
}

void DesktopAppearance::readPalette() {
    // Lightness runs from 0 to 255, so a window colour at 127 counts as dark and one at 128 as
    // light.
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    if (dark == darkScheme_) return;
    darkScheme_ = dark;
    emit darkSchemeChanged();
}

}  // namespace tolvane::design
