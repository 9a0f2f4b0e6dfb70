#include "app/qml/design/UserText.h"

#include "app/text/UserCharacters.h"
#include "core/text/PlatformWording.h"

namespace tolvane::design {

int UserText::characterCount(const QString& text) const { return static_cast<int>(app::userCharacterCount(text)); }

QString UserText::platformWording(const QString& text) const {
    return QString::fromStdString(tolvane::text::platformWording(text.toStdString()));
}

}  // namespace tolvane::design
