#pragma once

#include "core/text/AsciiCase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Line-level rules shared by the editors of settings and bottle files. The editors keep a file's line ending
// and one leading byte-order mark, and leave every line they do not understand unchanged.
namespace tolvane::patchers {

// Which characters trimming removes at both ends of a line.
enum class TrimRule {
    // Tabs and the Unicode space separators (the application's editors).
    SpacesAndTabs,
    // Every Unicode White_Space character, carriage return included (the core library's editors).
    WhiteSpace,
};

// How many leading byte-order marks an editor takes off before it reads the text. One mark is written back
// in either case.
enum class BomRule {
    FirstMarkOnly,
    EveryLeadingMark,
};

bool isTrimmable(char32_t codepoint, TrimRule rule);
std::string_view trimmed(std::string_view text, TrimRule rule);
bool isBlank(std::string_view line, TrimRule rule);

// Begins with "[" and ends with "]" once trimmed: the start of a section.
bool isBracketedLine(std::string_view line, TrimRule rule);

// A whole number in decimal, independent of the process locale.
std::string decimalText(std::int64_t value);
using text::equalsIgnoringAsciiCase;

// A text cut into lines: CRLF becomes LF, the text is split at every LF (a final line break gives a last
// empty line, a lone carriage return stays inside its line).
struct EditableLines {
    std::vector<std::string> lines;
    bool crlf = false;  // the text held "\r\n" anywhere, so every line break is written as "\r\n"
    bool byteOrderMark = false;

    static EditableLines split(std::string_view text, BomRule rule);
    // The lines joined with the text's line ending, behind one byte-order mark when the text had one.
    std::string join() const;
};

// Whether a line editor understands every line of `text`, so that a rewrite changes only the lines it edits:
// cut into lines and joined again the text gives back its own bytes (one line ending throughout, no byte-order
// mark the rule would drop), no line holds a control character but a tab, and every line is blank, a comment
// (";" or "#"), a bracketed section start or a setting (a key before "="). Anything else is damage or a format
// the editor does not know, which a rewrite could spoil.
bool readsAsWholeSettings(std::string_view text, BomRule bom, TrimRule trim);

}  // namespace tolvane::patchers
