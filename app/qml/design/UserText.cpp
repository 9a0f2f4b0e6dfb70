/*
 * Answers QML's questions about text by handing each to a function elsewhere in the program,
 * keeping no state between calls. The core and engine functions take std::string, so those calls
 * convert to UTF-8 and turn a returned text back into a QString.
 */
#include "app/qml/design/UserText.h"

#include "app/text/MiddleCut.h"
#include "app/text/UserCharacters.h"
#include "core/engine/UserFolders.h"
#include "core/text/InfoPointDelay.h"
#include "core/text/PlatformWording.h"

namespace tolvane::design {

int UserText::characterCount(const QString& text) const { return static_cast<int>(app::userCharacterCount(text)); }

int UserText::infoPointDismissSeconds(const QString& text) const {
    // Qualified because the bare name would find this method instead of the free function.
    return tolvane::text::infoPointDismissSeconds(text.toStdString());
}

QString UserText::platformWording(const QString& text) const {
    return QString::fromStdString(tolvane::text::platformWording(text.toStdString()));
}

QString UserText::homeShortened(const QString& path) const {
    return QString::fromStdString(engine::homeShortened(path.toStdString()));
}

QString UserText::middleCut(const QString& text, const QFont& font, qreal width, int lines) const {
    return app::middleCutToLines(text, font, width, lines);
}

}  // namespace tolvane::design
