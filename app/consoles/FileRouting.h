#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tolvane::app::consoles {

// The file a drop hands on: the first local file among the dropped addresses; one drop opens one file.
std::optional<QString> firstLocalFile(const QList<QUrl>& urls);

// Whether the page turns to its core registry after the host took `path` in: it does for a core or an emulator
// program, which the host installs rather than plays.
bool showsCoresAfterOpening(const QString& path);

}  // namespace tolvane::app::consoles
