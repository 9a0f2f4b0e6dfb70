#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::testing {

// The words of `text` that name a macOS facility or application a Linux user does not have (Whisky, Rosetta, the
// Dock, MoltenVK, Metal, D3DMetal, Apple, Finder, Keka, Unarchiver), in the order of that list, each once. A text
// may name them when it says that what it speaks of applies to CrossOver for macOS only, when it names a setting or
// an environment variable (a bottle's switch is named as its file holds it), or when it is a trademark notice; such
// a text holds none. Only whole words count: "MetalFX" is not "Metal", "Docked" is not "Dock".
std::vector<std::string> macOnlyWordsIn(std::string_view text);

// Every text of `texts` that holds such a word, each followed by the words it holds: "<text> [Whisky, Dock]".
std::vector<std::string> textsWithMacOnlyWords(const std::vector<std::string>& texts);

}  // namespace tolvane::testing
