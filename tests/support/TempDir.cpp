/*
 * Gives tests a scratch directory that lives as long as its object, plus helpers to read and write
 * whole files byte for byte. Setup, read and write failures throw, while cleanup failures are
 * ignored.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tolvane::testing {

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place, so the pattern must be a mutable string and is
    // copied to `path_` only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view contents) const {
    const std::filesystem::path target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // A failed open also leaves the stream in a failed state, so this check covers it.
    if (!out) throw std::runtime_error("cannot write " + target.string());
    return target;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path testDataPath(std::string_view relative) {
    return std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests" / relative;
}

}  // namespace tolvane::testing
