#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace tolvane::design {

// The desktop's colour scheme as the application's palette reports it (Qt's platform theme carries the
// desktop's light or dark appearance into that palette), kept current when the desktop switches.
class DesktopAppearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool darkScheme READ darkScheme NOTIFY darkSchemeChanged)

public:
    explicit DesktopAppearance(QObject* parent = nullptr);

    // True when the palette's window colour is dark.
    bool darkScheme() const { return darkScheme_; }

signals:
    void darkSchemeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readPalette();

    bool darkScheme_ = false;
};

}  // namespace tolvane::design
