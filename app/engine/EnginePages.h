#pragma once

#include <QUrl>

// Where a user without a compatibility engine can get one, offered when engine detection finds none. Each
// address is a setting; an absent value, or one that is not a web address, gives the built-in page.
namespace tolvane::app::EnginePages {

QUrl crossOver();
QUrl whisky();

}  // namespace tolvane::app::EnginePages
