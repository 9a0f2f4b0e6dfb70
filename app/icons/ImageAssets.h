#pragma once

#include <QString>
#include <QStringView>

namespace tolvane::app {

// The image assets compiled into the application's resources, looked up by the names the interface asks for
// ("tolvane-icon"). Each lookup checks the resources afresh, so a view built later sees what is there then.

// The resource path of the named asset (an SVG or a PNG), or an empty text when the application has none.
QString imageAssetPath(QStringView name);

// Gives the application its window icon: the asset "AppIcon" when it exists, else "tolvane-icon". With
// neither, the icon is left as it is and false is returned.
bool applyApplicationIconFromAssets();

}  // namespace tolvane::app
