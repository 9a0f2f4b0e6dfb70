#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tolvane::text {

// The program's own texts are written for a Mac. Every text that names the machine the program runs on,
// a macOS application or a macOS mechanism this build does not use passes through this one table, so a
// Linux user never reads "Mac". Whisky, whose place the system's wine takes here, is named "Wine". Texts about
// the other macOS-only tools (the Metal HUD, the toolkit, Rosetta) do not pass through it and stay as they are.
struct WordingPair {
    std::string_view mac;
    std::string_view here;
};

// The phrases in the order they are tried at each position: longer phrases before the words they contain.
// Empty on a Mac, where every text stays as it is.
std::span<const WordingPair> platformWordingTable();

// The text with every phrase of the table replaced where it stands as whole words.
std::string platformWording(std::string_view text);

// The same for the texts of the program's fixed tables: the worded text is kept for the life of the
// program, so callers that hand out views keep doing so.
std::string_view platformWordingOfFixedText(std::string_view fixedText);

}  // namespace tolvane::text
