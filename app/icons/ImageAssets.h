#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringView>

namespace tolvane::app {

// The image assets compiled into the application's resources, looked up by the names the interface asks for
// ("tolvane-icon"). Each lookup checks the resources afresh, so a view built later sees what is there then.

// The resource path of the named asset (an SVG or a PNG), or an empty text when the application has none.
QString imageAssetPath(QStringView name);

// The named asset drawn at `pixels`, read by its own format's reader alone; a null picture when the application has
// no such asset or it cannot be read.
QImage imageAssetPicture(QStringView name, const QSize& pixels);

// Gives the application its window icon: the asset "AppIcon" when it exists, else "tolvane-icon". With
// neither, the icon is left as it is and false is returned.
bool applyApplicationIconFromAssets();

}  // namespace tolvane::app
