#pragma once

#include "core/text/AsciiCase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reading rules shared by every reader of Steam's text key-value files (libraryfolders.vdf,
// appmanifest_<id>.acf, loginusers.vdf, localconfig.vdf). None of the readers implements a full grammar: they
// go line by line, take quoted tokens and count blocks by lines that hold a lone brace.
namespace tolvane::steam {

// Two conventions for cutting a text into lines. The library's C readers cut at line feeds only, drop one
// carriage return at the end of each line and trim ASCII white space; the application's own readers cut at
// every line end (CR, LF, CRLF, VT, FF, U+0085, U+2028, U+2029), drop empty pieces and trim Unicode spaces too.
enum class LineBreaks { LineFeed, EveryLineEnd };

// The text without its leading U+FEFF characters.
std::string_view withoutByteOrderMark(std::string_view text);

// The lines of `text` (byte order mark already removed), each trimmed of white space. With LineFeed, empty
// lines are kept (block tracking never sees them as anything); with EveryLineEnd they are dropped.
std::vector<std::string_view> vdfLines(std::string_view text, LineBreaks breaks);

// `text` without the white space at both ends that the convention trims.
std::string_view trimVdfSpace(std::string_view text, LineBreaks breaks);

// The quoted tokens of one line. Backslash escapes only a double quote or another backslash; any other
// backslash stays in the token. A token still open at the end of the line is kept.
std::vector<std::string> quotedTokens(std::string_view line);

bool isOpenBrace(std::string_view trimmedLine);
bool isCloseBrace(std::string_view trimmedLine);

// Whether a line editor of these files understands every line of `text`, so that a rewrite changes only the
// lines it edits: one line ending throughout (LF, or CRLF everywhere), no control character but a tab, every line
// blank, a comment ("//"), a lone brace, or one or two whole quoted tokens (a comment may follow), and the braces
// balanced. A file cut short, overwritten in part or of another format fails.
bool readsAsWholeTextVdf(std::string_view text);

using text::equalsIgnoringAsciiCase;

// An unsigned decimal number: an optional "+", then digits only, within the type's range.
std::optional<std::uint64_t> parseUnsignedDecimal(std::string_view text, std::uint64_t maximum);
// A signed 64-bit decimal number: an optional "+" or "-", then digits only.
std::optional<std::int64_t> parseSignedDecimal(std::string_view text);

}  // namespace tolvane::steam
