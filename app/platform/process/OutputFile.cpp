/*
 * Makes a new, empty file for appending and owns its descriptor until destruction.
 */
#include "app/platform/process/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace tolvane::app::platform {

std::unique_ptr<OutputFile> OutputFile::createFresh(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);  // an existing folder is fine
    ::unlink(path.c_str());
    // O_EXCL refuses a name that still exists or reappeared after the unlink, and O_CLOEXEC closes
    // this descriptor in programs started by exec.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) return nullptr;
    return std::unique_ptr<OutputFile>(new OutputFile(descriptor));
}

OutputFile::~OutputFile() { ::close(descriptor_); }

}  // namespace tolvane::app::platform
