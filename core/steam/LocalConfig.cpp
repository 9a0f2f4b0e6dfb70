/*
 * Reads cloud settings, play times and the account level from the text of a localconfig.vdf, line
 * by line, without building a tree. The cloud and play time readers each follow the braces to know
 * which application block a line belongs to: one keeps a stack of open application blocks, the
 * other a stack of block names. The level reader ignores nesting. Lines that make no sense to a
 * reader are passed over, so damaged text gives fewer results and no error.
 */
#include "core/steam/LocalConfig.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <unordered_set>
#include <vector>

#include "core/steam/TextVdf.h"
#include "core/text/FixedNotation.h"

namespace tolvane::steam {
namespace {

std::optional<double> parseDouble(std::string_view text) {
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is dropped first.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole token must be the number: "12x" stops before its end and is refused.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The application whose decimal form `token` is exactly ("570", never "0570" or "+570"): only such a line
// names the block of an application asked about.
std::optional<std::uint32_t> appIDNamedBy(std::string_view token) {
    // A lone "0" passes; only a zero with digits after it is refused.
    if (token.size() > 1 && token.front() == '0') return std::nullopt;
    std::uint32_t appID = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), appID);
    if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return appID;
}

// The play time gathered inside one application block.
struct PlaytimeAccumulator {
    std::uint32_t appID = 0;
    std::int64_t total = 0;
    std::int64_t twoWeeks = 0;
    double lastPlayed = 0.0;

    void emitInto(std::map<std::uint32_t, SteamPlaytimeRecord>& records) const {
        // Two-week minutes alone do not make a record: without a positive total or a last-played
        // time the block is left out.
        if (total <= 0 && lastPlayed <= 0) return;
        SteamPlaytimeRecord record{appID, std::max<std::int64_t>(total, 0), std::max<std::int64_t>(twoWeeks, 0),
                                   lastPlayed > 0 ? std::optional<double>(lastPlayed) : std::nullopt};
        const auto [it, inserted] = records.try_emplace(appID, record);
        // Records are replaced whole, never merged field by field; with equal minutes the earlier
        // one stays.
        if (!inserted && it->second.playtimeMinutes < record.playtimeMinutes) it->second = record;
    }
};

}  // namespace

std::string formatMinutes(std::int64_t minutes) {
    if (minutes < 1) return "0 min";
    if (minutes < 60) return std::to_string(minutes) + " min";
    // Exactly one hour is the only singular form. 90 minutes give 90 / 60 = "1.5 hrs", while 61
    // already give "1.0 hrs".
    if (minutes == 60) return "1.0 hr";
    return text::fixedNotation(static_cast<double>(minutes) / 60.0, 1) + " hrs";
}

std::string SteamPlaytimeRecord::formattedPlaytime() const { return formatMinutes(playtimeMinutes); }

// Walks the text once with a stack of the application blocks open around the current line. A line
// with a single token may name an application, and the next opening brace turns that name into an
// entry on the stack. A setting line then answers for the entries from `unanswered` upward, so
// blocks that already have their answer are not visited again.
std::map<std::uint32_t, bool> cloudSyncSettings(std::string_view localConfigText) {
    // The application blocks open at this point, innermost last, each with the depth its "{" opened.
    struct OpenAppBlock {
        std::uint32_t appID;
        int depth;
    };
    std::map<std::uint32_t, bool> settings;
    std::vector<OpenAppBlock> open;
    // The ids in `open`, for quick lookup. An id is never open twice, so erasing it when its block
    // closes is exact.
    std::unordered_set<std::uint32_t> openIDs;
    // Blocks from this index on have met no setting line since they opened; those below it have their answer.
    std::size_t unanswered = 0;
    // The application the last line named; a closing brace in between does not undo the naming.
    std::optional<std::uint32_t> named;
    int depth = 0;
    for (const std::string_view line : vdfLines(withoutByteOrderMark(localConfigText), LineBreaks::LineFeed)) {
        if (isOpenBrace(line)) {
            ++depth;
            if (named) {
                open.push_back(OpenAppBlock{*named, depth});
                openIDs.insert(*named);
            }
            named.reset();
            continue;
        }
        if (isCloseBrace(line)) {
            // Only the brace at the recorded depth ends the application block; braces of plain
            // blocks nested inside it leave the stack alone.
            if (!open.empty() && open.back().depth == depth) {
                openIDs.erase(open.back().appID);
                open.pop_back();
                // Keeps the index within the stack. After an answer for two open blocks it is 2;
                // when the inner one closes it drops to 1, so a later sibling at index 1 still
                // gets its own answer.
                unanswered = std::min(unanswered, open.size());
            }
            // Surplus closing braces stop at zero, so the blocks after them are still counted from
            // the top level.
            depth = std::max(0, depth - 1);
            continue;
        }
        const std::vector<std::string> tokens = quotedTokens(line);
        // A name holds only until the next line that is not a brace.
        named.reset();
        if (tokens.size() == 1) {
            // An application's name inside its own block opens nothing new: that block is read already.
            const std::optional<std::uint32_t> appID = appIDNamedBy(tokens[0]);
            if (appID && !openIDs.contains(*appID)) named = appID;
            continue;
        }
        if (tokens.size() < 2) continue;
        const std::string key = text::asciiLowercased(tokens[0]);
        if (key != "cloudenabled" && key != "autocloud") continue;
        // A setting answers for every open block around it, nested ones included; the first answer counts.
        for (std::size_t i = unanswered; i < open.size(); ++i) settings.try_emplace(open[i].appID, tokens[1] != "0");
        unanswered = open.size();
    }
    return settings;
}

std::optional<bool> cloudSyncEnabled(std::string_view localConfigText, std::uint32_t appID) {
    const std::map<std::uint32_t, bool> settings = cloudSyncSettings(localConfigText);
    const auto found = settings.find(appID);
    // Absent is kept apart from false: no setting line was found, as opposed to one that turns the
    // cloud off.
    if (found == settings.end()) return std::nullopt;
    return found->second;
}

// Keeps the lowercased names of all open blocks on a stack. A block whose parent is "apps" and
// whose name is an id from 1 up starts an accumulator, which is emitted when the stack is back at
// that block's depth on its closing brace.
std::map<std::uint32_t, SteamPlaytimeRecord> parsePlaytimeRecords(std::string_view localConfigText) {
    std::map<std::uint32_t, SteamPlaytimeRecord> records;
    std::vector<std::string> stack;
    std::optional<std::string> pending;
    bool inApp = false;
    std::size_t appDepth = 0;
    PlaytimeAccumulator current;

    for (const std::string_view line : vdfLines(withoutByteOrderMark(localConfigText), LineBreaks::EveryLineEnd)) {
        if (isOpenBrace(line)) {
            // A brace without a name still pushes an empty entry, so that each closing brace pops
            // the block it belongs to.
            stack.push_back(text::asciiLowercased(pending.value_or("")));
            pending.reset();
            if (stack.size() >= 2 && stack[stack.size() - 2] == "apps") {
                const auto id = parseUnsignedDecimal(stack.back(), std::numeric_limits<std::uint32_t>::max());
                if (id && *id >= 1) {
                    inApp = true;
                    // With "apps" and "570" as the whole stack this is 2; values are read, and the
                    // block is closed, only at this size.
                    appDepth = stack.size();
                    current = PlaytimeAccumulator{static_cast<std::uint32_t>(*id)};
                }
            }
            continue;
        }
        if (isCloseBrace(line)) {
            // Unlike in cloudSyncSettings, a closing brace here does undo the naming.
            pending.reset();
            if (inApp && stack.size() == appDepth) {
                current.emitInto(records);
                inApp = false;
                current = PlaytimeAccumulator{};
            }
            if (!stack.empty()) stack.pop_back();
            continue;
        }
        std::vector<std::string> tokens = quotedTokens(line);
        if (tokens.size() == 1) {
            pending = std::move(tokens[0]);
            continue;
        }
        pending.reset();
        // Only lines directly in the application block count; the same keys in its nested blocks
        // are ignored.
        if (!inApp || stack.size() != appDepth || tokens.size() < 2) continue;
        const std::string key = text::asciiLowercased(tokens[0]);
        if (key == "playtime" || key == "playtime2wks") {
            const std::optional<std::int64_t> minutes = parseSignedDecimal(tokens[1]);
            std::int64_t& target = key == "playtime" ? current.total : current.twoWeeks;
            // A repeated key keeps its largest value, and since the fields start at 0 a negative
            // number changes nothing.
            if (minutes) target = std::max(target, *minutes);
        } else if (key == "lastplayed") {
            const std::optional<double> seconds = parseDouble(tokens[1]);
            if (seconds && *seconds > 0) current.lastPlayed = std::max(current.lastPlayed, *seconds);
        }
    }
    // Text that ends inside an application block still yields what was gathered there.
    if (inApp) current.emitInto(records);
    return records;
}

std::optional<std::int64_t> parsePlayerLevel(std::string_view localConfigText) {
    for (const std::string_view line : vdfLines(withoutByteOrderMark(localConfigText), LineBreaks::EveryLineEnd)) {
        const std::vector<std::string> tokens = quotedTokens(line);
        if (tokens.size() < 2 || !equalsIgnoringAsciiCase(tokens[0], "PlayerLevel")) continue;
        const std::optional<std::int64_t> level = parseSignedDecimal(tokens[1]);
        // An unreadable or negative value does not end the search; a later line can still supply
        // the level.
        if (level && *level >= 0) return level;
    }
    return std::nullopt;
}

}  // namespace tolvane::steam
