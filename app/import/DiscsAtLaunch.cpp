/*
 * Finds and mounts the disc a game may want at launch. prepareCompanionDisc takes the game's own
 * image, or lets findCompanionDiscImage score the names below the downloads folder against the
 * words of the title. It then reuses an existing mount or makes a new one, and has the drive
 * linked last, once the mount point is known. targetOnNewMount is a separate step for callers: it
 * carries a target path over from an old mount point to the new one.
 */
#include "app/import/DiscsAtLaunch.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "app/import/ImporterVocabulary.h"
#include "core/text/UnicodeText.h"

namespace tolvane::app::importer {

namespace fs = std::filesystem;

namespace {

// Counted from 1 for items directly in the downloads folder, where the iterator's depth() is 0;
// hence the + 1 in the walk.
constexpr int kDeepestExaminedDepth = 2;

bool isStopWord(std::string_view word) {
    static constexpr std::array<std::string_view, 13> kStopWords{"the", "for", "and",     "of",   "in", "on", "to",
                                                                 "a",   "an",  "edition", "game", "v1", "v2"};
    return std::find(kStopWords.begin(), kStopWords.end(), word) != kStopWords.end();
}

// The pieces between characters that are no letter or digit; their length is counted in characters.
std::vector<std::pair<std::string, int>> alphanumericPieces(const std::string& text) {
    std::vector<std::pair<std::string, int>> pieces;
    std::pair<std::string, int> piece;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 c = 0;
        // U8_NEXT moves `at` past one whole character and makes c negative for malformed UTF-8.
        // Such bytes therefore end a piece like punctuation does, and start to at spans exactly
        // the bytes of the character just read.
        U8_NEXT(bytes, at, length, c);
        if (c >= 0 && u_isalnum(c)) {
            piece.first.append(text, static_cast<std::size_t>(start), static_cast<std::size_t>(at - start));
            ++piece.second;
        } else if (!piece.first.empty()) {
            pieces.push_back(std::move(piece));
            piece = {};
        }
    }
    if (!piece.first.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

}  // namespace

std::vector<std::string> companionTitleWords(std::string_view title) {
    const std::vector<std::pair<std::string, int>> pieces = alphanumericPieces(text::unicodeLowercased(title));
    std::vector<std::string> words;
    for (const auto& [piece, characters] : pieces) {
        if (characters >= 2 && !isStopWord(piece)) words.push_back(piece);
    }
    // A title of stop words only, such as "The Game", would leave nothing to search for, so it
    // keeps both "the" and "game". A title without letters or digits still gives an empty list.
    if (words.empty()) {
        for (const auto& piece : pieces) words.push_back(piece.first);
    }
    return words;
}

std::optional<fs::path> findCompanionDiscImage(std::string_view title, const fs::path& downloads) {
    const std::vector<std::string> words = companionTitleWords(title);
    // Without words no image could score above zero, so the folder is not walked at all.
    if (words.empty()) return std::nullopt;
    const int wanted = static_cast<int>(words.size());
    std::error_code error;
    fs::recursive_directory_iterator walk(downloads, fs::directory_options::skip_permission_denied, error);
    if (error) return std::nullopt;
    std::optional<fs::path> best;
    int bestScore = 0;
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error) break;
        const fs::path& item = walk->path();
        const std::string name = item.filename().string();
        if (name.starts_with(".")) {
            // The continue still advances the iterator, which would step into a hidden folder if
            // recursion were left on.
            walk.disable_recursion_pending();
            continue;
        }
        // What lies below the second level is never examined, so it is never listed.
        if (walk.depth() + 1 >= kDeepestExaminedDepth) walk.disable_recursion_pending();
        const std::string extension = lowerExtension(name);
        if (extension != "iso" && extension != "dmg" && extension != "cdr") continue;
        // The extra 1 is the dot: "Quest.ISO" has 9 characters, less 3 and 1 leaves 5, giving
        // "quest". Lower case matches how the title's words were made.
        const std::string base = text::unicodeLowercased(name.substr(0, name.size() - extension.size() - 1));
        if (base.ends_with(".nkit")) continue;
        // A word counts once if it occurs anywhere in the name, also inside a longer word: "star"
        // is found in "starfall".
        const int score = static_cast<int>(std::count_if(
            words.begin(), words.end(), [&](const std::string& word) { return base.find(word) != std::string::npos; }));
        // With four words three hits are enough, and with three words two; a title of one or two
        // words needs them all.
        const bool candidate = score == wanted || (wanted >= 3 && score >= wanted - 1 && score >= 2);
        if (candidate && score > bestScore) {
            best = item;
            bestScore = score;
        }
    }
    return best;
}

std::optional<fs::path> targetOnNewMount(const std::string& oldMount, const fs::path& newMount,
                                         const std::string& target) {
    if (oldMount.empty()) return std::nullopt;
    // The closing slash makes the prefix a whole folder and keeps the rest relative. For the mount
    // "/media/GAME", the target "/media/GAME/bin/a.exe" leaves "bin/a.exe"; a rest that began with
    // a slash would replace newMount when joined. A target equal to the mount point itself gives
    // no result.
    const std::string folder = oldMount.ends_with('/') ? oldMount : oldMount + "/";
    if (!target.starts_with(folder)) return std::nullopt;
    return newMount / target.substr(folder.size());
}

std::optional<CompanionDisc> prepareCompanionDisc(const std::optional<std::string>& ownImage, std::string_view title,
                                                  const fs::path& downloads, const platform::discs::DiscTools& tools,
                                                  const std::function<void(const fs::path&)>& mounting,
                                                  const std::function<void(const fs::path&)>& linkDrive) {
    std::error_code error;
    std::optional<fs::path> image;
    // With the error code passed in, an unreadable or vanished image does not throw but answers
    // false, which leads to the search by title.
    if (ownImage && fs::is_regular_file(*ownImage, error)) {
        image = fs::path(*ownImage);
    } else {
        image = findCompanionDiscImage(title, downloads);
    }
    if (!image) return std::nullopt;
    CompanionDisc disc{*image, {}, false};
    // An image that is attached already skips the `mounting` callback and leaves attachedNow
    // false.
    if (const std::optional<fs::path> attached = platform::discs::existingMountPoint(*image, tools)) {
        disc.mountPoint = *attached;
    } else {
        mounting(*image);
        const platform::discs::MountOutcome outcome = platform::discs::mountDiscImage(*image, tools);
        // Leaving here means linkDrive is not called without a mount point, although `mounting`
        // has been told by then.
        if (!outcome.mount) return std::nullopt;
        disc.mountPoint = outcome.mount->mountPoint;
        disc.attachedNow = true;
    }
    linkDrive(disc.mountPoint);
    return disc;
}

}  // namespace tolvane::app::importer
