/*
 * Reads the accounts out of the text of loginusers.vdf and picks the active one. The parser counts
 * braces: an id alone on a line at depth 1 starts an account, key and value lines at depth 2 fill
 * a table, and the brace that closes depth 2 turns the table into a SteamAccount. Flags are true
 * only for the exact value "1".
 */
#include "core/steam/SteamAccount.h"

#include <algorithm>
#include <map>

#include "core/steam/TextVdf.h"

namespace tolvane::steam {
namespace {

using FieldTable = std::map<std::string, std::string, std::less<>>;

// The fallback serves only a missing key; a key present with an empty value gives the empty
// string.
std::string fieldOr(const FieldTable& fields, std::string_view key, std::string_view fallback) {
    const auto it = fields.find(key);
    return it == fields.end() ? std::string(fallback) : it->second;
}

bool flag(const FieldTable& fields, std::string_view key) {
    const auto it = fields.find(key);
    return it != fields.end() && it->second == "1";
}

}  // namespace

// Plain ASCII digits, at least ten of them, so short numeric keys are not taken for accounts.
bool isSteamAccountID(std::string_view token) {
    return token.size() >= 10 && std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<SteamAccount> parseLoginUsers(std::string_view vdfText) {
    std::vector<SteamAccount> accounts;
    int depth = 0;
    std::optional<std::string> currentID;
    FieldTable fields;

    // Ends the current account, if there is one, and clears the table so that its fields cannot
    // leak into the next.
    const auto finish = [&] {
        if (currentID) {
            SteamAccount account;
            account.steamID64 = std::move(*currentID);
            account.accountName = fieldOr(fields, "accountname", "");
            account.personaName = fieldOr(fields, "personaname", account.accountName);
            // A block that gives neither name is dropped.
            if (!account.accountName.empty() || !account.personaName.empty()) {
                account.mostRecent = flag(fields, "mostrecent");
                account.wantsOfflineMode = flag(fields, "wantsofflinemode");
                account.allowAutoLogin = flag(fields, "allowautologin");
                accounts.push_back(std::move(account));
            }
            // Needed because moving the string out leaves the optional engaged; without it the
            // last call would finish the same account again.
            currentID.reset();
        }
        fields.clear();
    };

    for (const std::string_view line : vdfLines(withoutByteOrderMark(vdfText), LineBreaks::LineFeed)) {
        if (isOpenBrace(line)) {
            ++depth;
            continue;
        }
        if (isCloseBrace(line)) {
            // Checked before the depth is lowered: a brace closing something deeper does not end
            // the account.
            if (depth == 2) finish();
            depth = std::max(0, depth - 1);
            continue;
        }
        std::vector<std::string> tokens = quotedTokens(line);
        if (depth == 1 && tokens.size() == 1 && isSteamAccountID(tokens[0])) {
            currentID = std::move(tokens[0]);
            fields.clear();
        } else if (depth == 2 && currentID && tokens.size() >= 2) {
            // Keys are lowercased to match the lookups in `finish`; of a repeated key the last
            // value stays.
            fields[text::asciiLowercased(tokens[0])] = std::move(tokens[1]);
        }
    }
    // Covers text that stops before the account's closing brace; after a complete block it adds
    // nothing.
    finish();
    return accounts;
}

// The first account marked most recent wins; with none marked, the first one listed is taken.
std::optional<SteamAccount> activeAccount(std::string_view vdfText) {
    std::vector<SteamAccount> accounts = parseLoginUsers(vdfText);
    if (accounts.empty()) return std::nullopt;
    const auto recent = std::find_if(accounts.begin(), accounts.end(), [](const auto& a) { return a.mostRecent; });
    return recent != accounts.end() ? *recent : accounts.front();
}

json::JsonValue toJson(const SteamAccount& account) {
    json::JsonValue out = json::JsonValue::object();
    out.add("steamID64", account.steamID64);
    out.add("accountName", account.accountName);
    out.add("personaName", account.personaName);
    out.add("mostRecent", account.mostRecent);
    out.add("wantsOfflineMode", account.wantsOfflineMode);
    out.add("allowAutoLogin", account.allowAutoLogin);
    return out;
}

}  // namespace tolvane::steam
