#include "app/platform/graphics/FontDatabaseReading.h"

#include <QFontDatabase>
#include <QThreadPool>

namespace tolvane::app::platform {

void startReadingFontDatabase() {
    // The font database is thread-safe: the first call on any thread fills it for all of them.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

}  // namespace tolvane::app::platform
