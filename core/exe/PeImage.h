#pragma once

#include <filesystem>

namespace tolvane::exe {

// Whether the file is a whole Windows PE image: the DOS header with its "MZ" mark, the "PE\0\0" signature it
// points to, a COFF header with at least one section, a PE32 or PE32+ optional header, and a section table
// whose every section's raw data, and the certificate table of a signed image, lie inside the file. A signed
// download cut short fails the last test (an unsigned one with data past its sections may not: the download
// checks its length as well).
bool isWholePeImage(const std::filesystem::path& file);

// Whether the file is a 32-bit Windows program: "MZ", a header offset of at most 0xFFFFF that points to "PE\0\0",
// and a PE32 optional header (magic 0x10B). Only the first 64 bytes and the 26 at the offset are read; the
// machine field is not looked at, and a PE32+ image is not 32-bit. Any read failure answers false.
bool is32BitWindowsExecutable(const std::filesystem::path& file);

}  // namespace tolvane::exe
