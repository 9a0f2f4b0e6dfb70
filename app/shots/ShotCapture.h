#pragma once

#include <QSizeF>
#include <QString>
#include <QVariantMap>

class QQmlComponent;

namespace tolvane::app::shots {

class ShotLines;

enum class ShotScheme { dark, light };

// One off-screen shot: the page is made from `page` with `properties` in the scheme, laid out at exactly `size`
// points in a window that is never shown, given 140 ms with the event loop running to settle (deferred layout)
// and then the time its pictures take to load in the background, drawn at two pixels per point and written as a
// PNG of 144 dots per inch, replacing a file of the same name whole. The outcome is one line on `lines`, naming
// the file by its last component; nothing is thrown. True when the file was written.
//
// The page draws through Qt Quick's software scene graph (the process chooses it before its first window), so a
// shot needs no display and no graphics driver.
bool saveViaWindow(QQmlComponent& page, const QVariantMap& properties, QSizeF size, ShotScheme scheme,
                   const QString& destination, ShotLines& lines);

// The pixel size of a shot of `size` points: twice each side, truncated towards zero.
QSize shotPixelSize(QSizeF size);

}  // namespace tolvane::app::shots
