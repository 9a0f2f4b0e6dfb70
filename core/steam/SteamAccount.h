#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonValue.h"

namespace tolvane::steam {

// One account that signed in to Steam on this installation, as loginusers.vdf lists it.
struct SteamAccount {
    std::string steamID64;
    std::string accountName;
    std::string personaName;
    bool mostRecent = false;
    bool wantsOfflineMode = false;
    bool allowAutoLogin = false;

    friend bool operator==(const SteamAccount&, const SteamAccount&) = default;
};

// A block name that names an account: ten or more ASCII digits.
bool isSteamAccountID(std::string_view token);

// The accounts of loginusers.vdf in file order. Blocks without any name are left out.
std::vector<SteamAccount> parseLoginUsers(std::string_view vdfText);

// The account Steam starts with: the first most-recent one, else the first one.
std::optional<SteamAccount> activeAccount(std::string_view vdfText);

json::JsonValue toJson(const SteamAccount& account);

}  // namespace tolvane::steam
