#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QUrl>

namespace tolvane::design {

// The application's named image assets, for views: the brand mark asks for "tolvane-icon" each time it is
// built and shows it when the application has it.
class ImageAssets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ImageAssets(QObject* parent = nullptr);

    // The asset's address inside the resources, or an empty address when the application has no such asset.
    Q_INVOKABLE QUrl url(const QString& name) const;
};

}  // namespace tolvane::design
