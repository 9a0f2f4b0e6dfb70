/*
 * Reads an app info file into one summary per app ID. parseAppInfo checks the format number, loads
 * the string table if the format has one, and steps from record to record by their stored sizes.
 * For each record a RecordScanner walks the nested key-value data and collects facts in a
 * CommonBuilder, with a Scope telling it what the current map means. summaryOf then turns the
 * facts into the finished summary. Keys and strings are views into the input bytes until they are
 * decoded, so those bytes have to stay in place for the whole parse.
 */
#include "core/steam/AppInfoReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/steam/BinaryKeyValues.h"
#include "core/steam/MappedFile.h"
#include "core/steam/TextVdf.h"

namespace tolvane::steam {
namespace {

using binkv::Bytes;

constexpr std::uint32_t kMagic27 = 0x07564427;
constexpr std::uint32_t kMagic28 = 0x07564428;
constexpr std::uint32_t kMagic29 = 0x07564429;
// Limits the memory reserved up front; a longer table still loads and grows the vector as it goes.
constexpr std::size_t kStringTableReserveCap = 200000;
constexpr int kMaxAppInfoDepth = 15;
constexpr std::size_t kMaxLanguages = 14;

// What the map being walked stands for. nestedScope picks the scope of a child map from its
// parent's scope and its key, and take uses it to decide where a value belongs. Ignored passes on
// to the children, so nothing below such a map is collected.
enum class Scope { Root, Common, Category, Genres, Associations, Association, SupportedLanguages, Ignored };

// One developer, publisher or franchise entry. Its two parts arrive as separate values in either
// order, so they are gathered here and judged when the map ends.
struct Association {
    std::optional<std::string> kind;
    std::optional<std::string> name;
};

// What one record yields while its key-value data is walked.
struct CommonBuilder {
    std::optional<std::string> name;
    std::optional<std::string> type;
    std::vector<std::string> developers;
    std::vector<std::string> publishers;
    std::optional<std::string> franchise;
    std::optional<std::int64_t> releaseTimestamp;
    std::optional<std::int64_t> reviewScore;
    std::optional<std::int64_t> reviewPercentage;
    std::optional<std::int64_t> metacriticScore;
    std::optional<std::string> controllerSupport;
    std::vector<std::string> osList;
    std::set<std::int64_t> categories;
    std::vector<std::int64_t> genreIDs;
    std::vector<std::string> languages;
};

// An unknown number gives an empty text, which summaryOf takes as the sign to leave the genre out.
std::string_view genreName(std::int64_t id) {
    switch (id) {
    case 1: return "Action";
    case 2: return "Strategy";
    case 3: return "RPG";
    case 4: return "Casual";
    case 9: return "Racing";
    case 18: return "Sports";
    case 23: return "Indie";
    case 25: return "Adventure";
    case 28: return "Simulation";
    case 29: return "MMO";
    case 37: return "Free to Play";
    default: return {};
    }
}

// Lowercases first and then raises the first letter of each word, so "NEW name" becomes "New
// Name". Bytes outside a to z are not raised.
std::string capitalised(std::string_view text) {
    std::string out = text::asciiLowercased(text);
    bool wordStart = true;
    for (char& c : out) {
        if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        wordStart = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    return out;
}

// Several keys may share a display name: "schinese" and "tchinese" both give "Chinese", and
// appendUnique later keeps one. A key without a row is shown capitalised, so "thai" becomes
// "Thai".
std::string prettyLanguage(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kNames{{
        {"english", "English"},
        {"french", "French"},
        {"german", "German"},
        {"spanish", "Spanish"},
        {"latam", "Spanish"},
        {"italian", "Italian"},
        {"portuguese", "Portuguese"},
        {"brazilian", "Portuguese"},
        {"japanese", "Japanese"},
        {"koreana", "Korean"},
        {"schinese", "Chinese"},
        {"tchinese", "Chinese"},
        {"polish", "Polish"},
        {"russian", "Russian"},
        {"dutch", "Dutch"},
        {"arabic", "Arabic"},
        {"turkish", "Turkish"},
        {"", ""},
    }};
    const std::string lower = text::asciiLowercased(key);
    for (const auto& [steamKey, display] : kNames) {
        if (!steamKey.empty() && steamKey == lower) return std::string(display);
    }
    return capitalised(key);
}

// Keeps the order of first appearance, which firstTwoJoined relies on to choose its names. The
// search is linear, which suits short lists.
template <typename T>
void appendUnique(std::vector<T>& list, T value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
}

// One value of the walk: its type and where its bytes lie.
struct Value {
    std::uint8_t type;
    std::size_t offset;
    // One past the value's last byte. For a string that includes the closing zero, so the text
    // itself ends at end - 1.
    std::size_t end;
};

class RecordScanner {
public:
    // The view is cut at the record's end but still starts at the file's first byte, so offsets
    // count from the start of the file. A damaged record therefore cannot be read on into the next
    // one. limit must not exceed the size of data.
    RecordScanner(Bytes data, std::size_t limit, const std::vector<std::string_view>* stringTable)
        : data_(data.first(limit)), strings_(stringTable) {}

    // Walks the map body at `offset`; the offset after its end byte, or absent when the reading of the record
    // ends (damage, an unknown type, or the depth limit).
    std::optional<std::size_t> scan(std::size_t offset, Scope scope, int depth, CommonBuilder& out) {
        // The record's outermost map has depth 0, so depths 0 to 15 are read. One level more ends
        // the whole record, because each caller passes the absent result on.
        if (depth > kMaxAppInfoDepth) return std::nullopt;
        Association association;
        // Called on each way out of the loop, damage included, so an association whose type and
        // name were already read is kept even if the rest of the record cannot be.
        const auto finishAssociation = [&] {
            if (scope == Scope::Association) addAssociation(association, out);
        };
        while (offset < data_.size()) {
            const std::uint8_t type = data_[offset++];
            if (type == binkv::kEnd) {
                finishAssociation();
                return offset;
            }
            const std::optional<std::string_view> key = readKey(offset);
            if (!key) {
                finishAssociation();
                return std::nullopt;
            }
            if (type == binkv::kMap) {
                // Ignored maps are walked as well: a map carries no length, so its end is found by
                // reading through it.
                const std::optional<std::size_t> next = scan(offset, nestedScope(scope, *key, out), depth + 1, out);
                if (!next) {
                    finishAssociation();
                    return std::nullopt;
                }
                offset = *next;
                continue;
            }
            // The end is needed even for values that are not collected, since it is where the next
            // entry starts. A type of unknown length makes the rest of the record unreadable.
            const std::optional<std::size_t> end = binkv::scalarValueEnd(data_, offset, type);
            if (!end) {
                finishAssociation();
                return std::nullopt;
            }
            if (scope != Scope::Ignored && scope != Scope::Root) {
                take(scope, *key, Value{type, offset, *end}, association, out);
            }
            offset = *end;
        }
        // The bytes ran out before an end byte. What was collected so far remains in out, and
        // parseAppInfo still uses it.
        finishAssociation();
        return std::nullopt;
    }

private:
    // The raw key at `offset` (advanced past it): inline text, or an index into the string table.
    std::optional<std::string_view> readKey(std::size_t& offset) const {
        if (strings_ != nullptr) {
            if (data_.size() - offset < 4) return std::nullopt;
            const std::uint32_t index = binkv::readU32(data_, offset);
            offset += 4;
            // An index beyond the table gives an empty key and not a failure. The entry's length
            // does not depend on its key, so the walk can go on.
            return index < strings_->size() ? (*strings_)[index] : std::string_view();
        }
        const std::optional<std::size_t> zero = binkv::findZero(data_, offset);
        if (!zero) return std::nullopt;
        const std::string_view key = binkv::rawText(data_, offset, *zero);
        offset = *zero + 1;
        return key;
    }

    // Besides choosing the child's scope, this collects languages, because there the map's key is
    // itself the information. An "appinfo" map keeps the Root scope, so "common" is found with or
    // without that wrapper. Each map directly under "associations" counts as one association,
    // whatever its key.
    static Scope nestedScope(Scope scope, std::string_view key, CommonBuilder& out) {
        switch (scope) {
        case Scope::Root:
            if (key == "common") return Scope::Common;
            if (key == "appinfo") return Scope::Root;
            return Scope::Ignored;
        case Scope::Common:
            if (key == "category") return Scope::Category;
            if (key == "genres") return Scope::Genres;
            if (key == "associations") return Scope::Associations;
            if (key == "supported_languages") return Scope::SupportedLanguages;
            return Scope::Ignored;
        case Scope::Associations: return Scope::Association;
        case Scope::SupportedLanguages:
            // Once the list holds kMaxLanguages names, later ones are dropped. Names that merge do
            // not use up a place: "spanish" and "latam" together take one.
            if (!key.empty() && out.languages.size() < kMaxLanguages) {
                appendUnique(out.languages, prettyLanguage(binkv::decodeText(key)));
            }
            return Scope::Ignored;
        default: return Scope::Ignored;
        }
    }

    std::optional<std::string> stringOf(const Value& value) const {
        if (value.type != binkv::kString) return std::nullopt;
        return binkv::decodeText(binkv::rawText(data_, value.offset, value.end - 1));
    }

    // A string read as a decimal integer, or a 32-bit integer.
    std::optional<std::int64_t> integerOf(const Value& value) const {
        if (value.type == binkv::kInt32) {
            // The cast to a signed type comes before the widening, so the bytes FF FF FF FF give
            // -1 and not 4294967295.
            return static_cast<std::int32_t>(binkv::readU32(data_, value.offset));
        }
        if (value.type == binkv::kString) {
            return parseSignedDecimal(binkv::rawText(data_, value.offset, value.end - 1));
        }
        return std::nullopt;
    }

    void take(Scope scope, std::string_view key, const Value& value, Association& association,
              CommonBuilder& out) const {
        switch (scope) {
        case Scope::Common: takeCommon(key, value, out); break;
        case Scope::Category: {
            if (!key.starts_with("category_")) break;
            // The prefix has 9 characters, so "category_22" leaves "22". A key whose rest is not a
            // number is skipped.
            const std::optional<std::int64_t> id = parseSignedDecimal(key.substr(9));
            if (!id) break;
            // A string has to be exactly "1" to count, while a 32-bit integer counts when it is
            // not 0. Other types give no integer and are taken as 0.
            const bool set = value.type == binkv::kString ? stringOf(value) == "1" : integerOf(value).value_or(0) != 0;
            if (set) out.categories.insert(*id);
            break;
        }
        case Scope::Genres:
            // In this map the value holds the genre number; the key is not looked at.
            if (const std::optional<std::int64_t> id = integerOf(value)) appendUnique(out.genreIDs, *id);
            break;
        case Scope::Association:
            if (key == "type") {
                // Lowercased here so that addAssociation can compare with plain lowercase words.
                if (std::optional<std::string> kind = stringOf(value)) association.kind = text::asciiLowercased(*kind);
            } else if (key == "name") {
                if (std::optional<std::string> name = stringOf(value)) association.name = std::move(name);
            }
            break;
        default: break;
        }
    }

    // For name and type the first string found stays. For the other keys a later readable value
    // replaces an earlier one, and a value of the wrong type leaves the earlier one in place.
    void takeCommon(std::string_view key, const Value& value, CommonBuilder& out) const {
        if (key == "name") {
            if (!out.name) out.name = stringOf(value);
        } else if (key == "type") {
            if (!out.type) out.type = stringOf(value);
        } else if (key == "oslist") {
            if (const std::optional<std::string> list = stringOf(value)) out.osList = splitOsList(*list);
        } else if (key == "controller_support") {
            if (std::optional<std::string> support = stringOf(value)) out.controllerSupport = std::move(support);
        } else if (key == "steam_release_date") {
            if (const auto number = integerOf(value)) out.releaseTimestamp = number;
        } else if (key == "review_score") {
            if (const auto number = integerOf(value)) out.reviewScore = number;
        } else if (key == "review_percentage") {
            if (const auto number = integerOf(value)) out.reviewPercentage = number;
        } else if (key == "metacritic_score") {
            if (const auto number = integerOf(value)) out.metacriticScore = number;
        }
    }

    static std::vector<std::string> splitOsList(std::string_view text) {
        std::vector<std::string> list;
        std::size_t start = 0;
        // The last piece sets comma to the text's size, so start ends up one past it and the loop
        // stops. "Windows,,Linux" gives "windows" and "linux", as empty pieces are dropped.
        while (start <= text.size()) {
            std::size_t comma = text.find(',', start);
            if (comma == std::string_view::npos) comma = text.size();
            const std::string_view piece = trimVdfSpace(text.substr(start, comma - start), LineBreaks::EveryLineEnd);
            if (!piece.empty()) list.push_back(text::asciiLowercased(piece));
            start = comma + 1;
        }
        return list;
    }

    static void addAssociation(const Association& association, CommonBuilder& out) {
        // An association counts when both its parts were read and the name is not empty. Of
        // several franchises the first one stays.
        if (!association.kind || !association.name || association.name->empty()) return;
        if (*association.kind == "developer") {
            appendUnique(out.developers, *association.name);
        } else if (*association.kind == "publisher") {
            appendUnique(out.publishers, *association.name);
        } else if (*association.kind == "franchise" && !out.franchise) {
            out.franchise = association.name;
        }
    }

    Bytes data_;
    // Null when keys stand inline as text; otherwise keys are 4-byte indexes into this table,
    // which has to outlive the scanner.
    const std::vector<std::string_view>* strings_;
};

// Names beyond the second are dropped: A, B and C give "A, B".
std::optional<std::string> firstTwoJoined(const std::vector<std::string>& names) {
    if (names.empty()) return std::nullopt;
    return names.size() == 1 ? names[0] : names[0] + ", " + names[1];
}

// facts.name has to be set, as it is read without a test here; parseAppInfo checks that before the
// call. The facts are moved from and not usable afterwards.
AppInfoSummary summaryOf(std::uint32_t appID, CommonBuilder&& facts) {
    AppInfoSummary summary;
    summary.appID = appID;
    summary.name = std::move(*facts.name);
    summary.type = facts.type.value_or("Game");
    summary.developer = firstTwoJoined(facts.developers);
    summary.publisher = firstTwoJoined(facts.publishers);
    summary.franchise = std::move(facts.franchise);
    summary.releaseTimestamp = facts.releaseTimestamp;
    summary.reviewScore = facts.reviewScore;
    summary.reviewPercentage = facts.reviewPercentage;
    summary.metacriticScore = facts.metacriticScore;
    summary.controllerSupport = std::move(facts.controllerSupport);
    summary.osList = std::move(facts.osList);
    summary.categories = std::move(facts.categories);
    for (const std::int64_t id : facts.genreIDs) {
        if (const std::string_view genre = genreName(id); !genre.empty()) summary.steamGenres.emplace_back(genre);
    }
    summary.languages = std::move(facts.languages);
    return summary;
}

// The raw strings of the v29 string table; absent when its offset is unusable.
std::optional<std::vector<std::string_view>> readStringTable(Bytes data, std::int64_t tableOffset) {
    // The offset is a signed number from the file, so this also refuses negative ones. Being at
    // least 17, it lies past the 16-byte header, which keeps recordsEnd above recordsStart in
    // parseAppInfo.
    if (tableOffset < 17) return std::nullopt;
    const auto offset = static_cast<std::uint64_t>(tableOffset);
    if (offset > data.size() || data.size() - offset < 4) return std::nullopt;
    const std::uint32_t count = binkv::readU32(data, offset);
    std::size_t at = offset + 4;
    // Each string takes at least its closing zero byte, so there cannot be more strings than bytes
    // left. A huge count in a damaged file is thereby cut to what the file could hold.
    const std::size_t limit = std::min<std::size_t>(count, data.size() - at);
    std::vector<std::string_view> strings;
    strings.reserve(std::min(limit, kStringTableReserveCap));
    while (strings.size() < limit) {
        const std::optional<std::size_t> zero = binkv::findZero(data, at);
        // A table that breaks off keeps the strings read so far; indexes past them then give empty
        // keys in readKey.
        if (!zero) break;
        strings.push_back(binkv::rawText(data, at, *zero));
        at = *zero + 1;
    }
    return strings;
}

}  // namespace

AppInfoSummaries parseAppInfo(std::span<const std::uint8_t> bytes) {
    AppInfoSummaries result;
    // The longest header read below is 16 bytes: the format number at 0 and the 64-bit table
    // offset at 8.
    if (bytes.size() < 16) return result;
    const std::uint32_t magic = binkv::readU32(bytes, 0);
    std::size_t recordsStart = 8;
    std::size_t recordsEnd = bytes.size();
    // Counted from the record's first byte, so it includes the 8 bytes of app ID and size.
    std::size_t headerSize = 68;
    std::optional<std::vector<std::string_view>> strings;
    if (magic == kMagic27) {
        headerSize = 48;
    } else if (magic == kMagic29) {
        const auto tableOffset = static_cast<std::int64_t>(binkv::readU64(bytes, 8));
        strings = readStringTable(bytes, tableOffset);
        if (!strings) return result;
        recordsStart = 16;
        // The string table follows the records in this format, so the walk has to stop where the
        // table begins.
        recordsEnd = static_cast<std::size_t>(tableOffset);
    } else if (magic != kMagic28) {
        return result;
    }

    const Bytes records = bytes.first(recordsEnd);
    std::size_t offset = recordsStart;
    // The subtraction cannot wrap: offset starts below recordsEnd, and a record that would reach
    // beyond it ends the loop first.
    while (recordsEnd - offset >= 8) {
        const std::uint32_t appID = binkv::readU32(records, offset);
        const std::uint32_t size = binkv::readU32(records, offset + 4);
        // An app ID of 0 ends the list, and so does a size that is 0 or larger than what is left.
        // The records before it are kept.
        if (appID == 0 || size == 0 || recordsEnd - offset - 8 < size) break;
        const std::size_t recordEnd = offset + 8 + size;
        // A record with no bytes after its header is passed over: with a headerSize of 68, a size
        // of 60 gives 68 and is skipped, while 61 leaves one byte to scan.
        if (headerSize < 8 + static_cast<std::size_t>(size)) {
            RecordScanner scanner(records, recordEnd, strings ? &*strings : nullptr);
            CommonBuilder facts;
            // The result is not needed: the next record is found by its stored size, so damage
            // inside one record does not stop the others, and facts read before the damage still
            // count.
            scanner.scan(offset + headerSize, Scope::Root, 0, facts);
            // A record without a name gives no summary. If an app ID appears twice, the later
            // named record replaces the earlier one.
            if (facts.name && !facts.name->empty()) result.insert_or_assign(appID, summaryOf(appID, std::move(facts)));
        }
        offset = recordEnd;
    }
    return result;
}

AppInfoSummaries readAppInfoFile(const std::filesystem::path& path) {
    const std::optional<MappedFile> file = MappedFile::open(path);
    // A file that cannot be opened gives the same empty result as one in an unknown format, so
    // callers cannot tell the two apart.
    if (!file) return {};
    return parseAppInfo(file->bytes());
}

}  // namespace tolvane::steam
