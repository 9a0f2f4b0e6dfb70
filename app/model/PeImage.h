#pragma once

#include <filesystem>

namespace tolvane::app {

// Whether the file is a whole Windows PE image: the DOS header with its "MZ" mark, the "PE\0\0" signature it
// points to, a COFF header with at least one section, a PE32 or PE32+ optional header, and a section table
// whose every section's raw data, and the certificate table of a signed image, lie inside the file. A signed
// download cut short fails the last test (an unsigned one with data past its sections may not: the download
// checks its length as well).
bool isWholePeImage(const std::filesystem::path& file);

}  // namespace tolvane::app
