#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>
#include <QString>

namespace tolvane::design {

// Text measures that QML's own string functions get wrong for what the user reads, and the wording of texts
// that name the machine or its facilities.
class UserText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The characters a reader sees in `text` (grapheme clusters), not its code points or UTF-16 units.
    Q_INVOKABLE int characterCount(const QString& text) const;

    // How many seconds an info point's explanation of `text` stays open before it closes by itself.
    Q_INVOKABLE int infoPointDismissSeconds(const QString& text) const;

    // `text` as this machine words it: a Mac's "Finder" is the file manager here (the wording table).
    Q_INVOKABLE QString platformWording(const QString& text) const;

    // A folder's path as the user reads it: "~/..." for one inside the home folder. A path the user may copy or
    // edit keeps its full form.
    Q_INVOKABLE QString homeShortened(const QString& path) const;

    // `text` cut in the middle to at most `lines` lines of `width` in `font`, for a Text broken anywhere
    // (Text.WrapAnywhere): its own eliding cuts the middle of one line only.
    Q_INVOKABLE QString middleCut(const QString& text, const QFont& font, qreal width, int lines) const;
};

}  // namespace tolvane::design
