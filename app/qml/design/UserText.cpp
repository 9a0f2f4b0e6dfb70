#include "app/qml/design/UserText.h"

#include "app/text/UserCharacters.h"

namespace tolvane::design {

int UserText::characterCount(const QString& text) const {
    return static_cast<int>(app::userCharacterCount(text));
}

}  // namespace tolvane::design
