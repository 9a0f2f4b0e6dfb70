#include "core/steam/SteamAction.h"

namespace tolvane::steam {

std::string SteamAction::uri() const {
    const std::string id = std::to_string(appID);
    switch (kind) {
    case Kind::Store: return "steam://store/" + id;
    case Kind::Install: return "steam://install/" + id;
    case Kind::Run: return "steam://rungameid/" + id;
    case Kind::Details: return "steam://nav/games/details/" + id;
    case Kind::StoreHome: return "steam://store";
    case Kind::LibraryHome: break;
    }
    return "steam://open/games";
}

}  // namespace tolvane::steam
