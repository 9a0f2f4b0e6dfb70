/*
 * Names, reads and writes the snapshot file of a game, and owns the queue meant to keep those
 * accesses in order. The read and write functions do not queue themselves: they run at once on the
 * calling thread, so ordering depends on callers going through the queue.
 */
#include "app/emulation/SaveStateFiles.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <fstream>
#include <iterator>

#include "app/paths/Paths.h"
#include "app/threads/SerialWriter.h"
#include "core/files/WholeFile.h"
#include "core/patchers/FileSystem.h"
#include "core/text/FixedNotation.h"

namespace tolvane::app::emulation {

SerialWriter& saveStateQueue() {
    // Built on first use and shared by all callers.
    static SerialWriter queue;
    return queue;
}

std::string saveStateFileName(std::string_view stateKey) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray(stateKey.data(), static_cast<qsizetype>(stateKey.size())), QCryptographicHash::Sha256);
    // Sixteen bytes give 32 hex digits. The key is hashed byte for byte, so a different spelling
    // of it leads to another file.
    return digest.left(16).toHex().toStdString() + ".state";
}

std::filesystem::path saveStateFile(std::string_view stateKey) {
    return Paths::zentarisSaveStates() / saveStateFileName(stateKey);
}

std::string snapshotSizeText(std::size_t bytes) {
    return text::fixedNotation(static_cast<double>(bytes) * 0.0009765625, 1) + " KB";
}

std::optional<std::vector<std::uint8_t>> readSnapshotFile(const std::filesystem::path& file) {
    const auto content = files::readWholeFile(file);
    if (!content || content->empty()) return std::nullopt;
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

bool writeSnapshotFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // A folder that already exists is not an error here.
    if (error) return false;
    try {
        // Mode 0600 lets only the owner read and write the file. This call reports failure by
        // throwing, which becomes false below.
        patchers::localFileSystem().writeAtomically(
            file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0600);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tolvane::app::emulation
