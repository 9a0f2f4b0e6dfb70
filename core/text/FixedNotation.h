#pragma once

#include <string>

namespace tolvane::text {

// How a value that is not a number reads in a note: the application's formatter writes "nan", the core
// library's "NaN".
enum class NotANumberSpelling { lowerCase, capitalised };

// `value` with exactly `decimals` digits after the point, rounded as printf's "%.Nf" rounds, independent of the
// process locale.
std::string fixedNotation(double value, int decimals, NotANumberSpelling spelling = NotANumberSpelling::lowerCase);

}  // namespace tolvane::text
