#include "core/text/PlatformWording.h"

#include <array>
#include <map>
#include <mutex>

namespace tolvane::text {
namespace {

#if defined(__APPLE__)
constexpr std::array<WordingPair, 0> kTable{};
#else
constexpr std::array kTable{
    WordingPair{"macOS app", "Linux program"},
    WordingPair{"Apple Silicon and Intel Macs", "ARM64 and x86-64 Linux machines"},
    WordingPair{"Apple Silicon Macs", "ARM64 Linux machines"},
    WordingPair{"Apple Silicon Mac", "ARM64 Linux machine"},
    WordingPair{"at 60 FPS on Apple Silicon", "at 60 FPS on Linux"},
    WordingPair{"Windows games on Apple Silicon", "Windows games on Linux"},
    WordingPair{"tested on Apple Silicon", "tested on Linux"},
    WordingPair{"Apple Silicon Ready", "Linux Ready"},
    WordingPair{"Apple Silicon Verified Catalog", "Linux Verified Catalog"},
    WordingPair{"Apple Silicon & Mac Notes", "Linux Notes"},
    WordingPair{"Apple Silicon Tier", "Linux Machine Tier"},
    WordingPair{"Apple Silicon GPU", "ARM64 Linux GPU"},
    WordingPair{"Apple Silicon (arm64)", "ARM64 Linux"},
    WordingPair{"Apple Silicon Ultra ·", "ARM64 Linux Ultra ·"},
    WordingPair{"Apple Silicon Max ·", "ARM64 Linux Max ·"},
    WordingPair{"Apple Silicon ·", "ARM64 Linux ·"},
    WordingPair{"this Intel Mac", "this x86-64 Linux machine"},
    WordingPair{"Intel Macs", "x86-64 Linux machines"},
    WordingPair{"Intel Mac", "x86-64 Linux"},
    WordingPair{"Measure This Mac", "Measure This Linux Machine"},
    WordingPair{"This Mac", "This Linux machine"},
    WordingPair{"this Mac", "this Linux machine"},
    WordingPair{"the Mac", "the Linux machine"},
    WordingPair{"Mac App", "Linux App"},
    WordingPair{"Macs", "Linux machines"},
    WordingPair{"Mac", "Linux"},
    WordingPair{"macOS", "Linux"},
    WordingPair{"Retina", "HiDPI"},
    WordingPair{"Keychain Sealed", "Keyring Sealed"},
    WordingPair{"Keychain HMAC-SHA256 sealed", "Keyring HMAC-SHA256 sealed"},
    WordingPair{"Keychain", "keyring"},
    WordingPair{"Finder", "Files"},
    WordingPair{"kern.hv_support = 1", "/dev/kvm present"},
    WordingPair{".dylib/.app", ".so/.AppImage"},
    WordingPair{".dylib", ".so"},
    WordingPair{"⌃⌘F", "Ctrl+Meta+F"},
    WordingPair{"Drag Tolvane.app into Applications", "Install Tolvane Studio into " TOLVANE_INSTALL_PREFIX},
    WordingPair{"drag Tolvane.app to Applications", "install Tolvane Studio into " TOLVANE_INSTALL_PREFIX},
    WordingPair{"In Applications", "In " TOLVANE_INSTALL_PREFIX},
    WordingPair{"/Applications", TOLVANE_INSTALL_PREFIX},
    WordingPair{"Drag DMG", "Run install script"},
    WordingPair{"Metal GPU", "OpenGL GPU"},
    WordingPair{"Metal compute", "OpenGL compute"},
    WordingPair{"Unified Memory", "System Memory"},
    WordingPair{"unified memory", "system memory"},
    WordingPair{"DMG", "package"},
    // Whisky does not exist here: the system's wine takes its place, driven by a bottles tool of our own.
    WordingPair{"Whisky is not installed in /Applications/Whisky.app.", "Wine is not installed."},
    WordingPair{"Whisky", "Wine"},
};
#endif

bool isWordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           byte == '_' || byte >= 0x80;
}

// The general punctuation of UTF-8 (U+2000 to U+203F: dashes, quotes, the ellipsis) begins with these two bytes.
constexpr std::string_view kGeneralPunctuation = "\xE2\x80";

// Whether the character that begins at `at` is part of a word.
bool wordCharacterStarts(std::string_view text, std::size_t at) {
    return isWordByte(text[at]) && !text.substr(at).starts_with(kGeneralPunctuation);
}

// Whether the character that ends just before `end` is part of a word.
bool wordCharacterEnds(std::string_view text, std::size_t end) {
    return isWordByte(text[end - 1]) && !(end >= 3 && text.substr(end - 3, 2) == kGeneralPunctuation);
}

// A phrase counts only as whole words: "Macintosh" or "iMac" are not "Mac", while "GPU…" ends a word. A folder
// counts only as itself: "/Applications" is the install folder, while a path inside it names a Mac program and stays,
// and so does a name that follows a "/" ("/Applications/Whisky.app" is a file, not the tool's name).
bool standsAlone(std::string_view text, std::size_t at, std::size_t length) {
    if (at > 0 && text[at - 1] == '/' && isWordByte(text[at])) return false;
    const bool openStart = at == 0 || !wordCharacterEnds(text, at) || !isWordByte(text[at]);
    const std::size_t end = at + length;
    const bool openEnd = end == text.size() || !wordCharacterStarts(text, end) || !isWordByte(text[end - 1]);
    const bool wholeFolder = !text.substr(at).starts_with('/') || end == text.size() || text[end] != '/';
    return openStart && openEnd && wholeFolder;
}

}  // namespace

std::span<const WordingPair> platformWordingTable() { return kTable; }

std::string platformWording(std::string_view text) {
    std::string worded;
    worded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const WordingPair* match = nullptr;
        for (const WordingPair& pair : kTable) {
            if (text.substr(at).starts_with(pair.mac) && standsAlone(text, at, pair.mac.size())) {
                match = &pair;
                break;
            }
        }
        if (match) {
            worded += match->here;
            at += match->mac.size();
        } else {
            worded += text[at++];
        }
    }
    return worded;
}

std::string_view platformWordingOfFixedText(std::string_view fixedText) {
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> worded;
    const std::lock_guard lock(mutex);
    auto found = worded.find(fixedText);
    if (found == worded.end()) {
        found = worded.emplace(std::string(fixedText), platformWording(fixedText)).first;
    }
    return found->second;
}

}  // namespace tolvane::text
