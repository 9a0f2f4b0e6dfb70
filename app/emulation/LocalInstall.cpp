/*
 * Copies or moves a file or folder into a target folder so that a half-finished item does not
 * appear under the final name. The item is first brought to a uniquely named sibling, prepared
 * there, and only then swapped in. Errors travel as error codes, and the first failing step skips
 * those after it.
 */
#include "app/emulation/LocalInstall.h"

#include <QUuid>

#include "app/platform/files/StagedReplace.h"

namespace tolvane::app::emulation {

namespace fs = std::filesystem;

namespace {

fs::path resolved(const fs::path& path) {
    std::error_code error;
    // The weak form also accepts a path whose last parts do not exist yet, as with a first
    // install.
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

std::error_code copyItem(const fs::path& source, const fs::path& staged) {
    std::error_code error;
    // This test follows a link, so a link to a folder is copied as a folder; links inside that
    // folder stay links.
    if (fs::is_directory(source, error)) {
        fs::copy(source, staged, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    } else if (!error) {
        fs::copy_file(source, staged, error);
    }
    return error;
}

LocalInstallResult failed(const std::error_code& error) {
    LocalInstallResult result;
    result.error = error.message();
    return result;
}

}  // namespace

fs::path stagingSibling(const fs::path& destination) {
    const std::string uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    // Staging in the destination's own folder keeps both on one volume, where a rename can do the
    // swap.
    return destination.parent_path() / (".tmp-" + uuid + "-" + destination.filename().string());
}

std::error_code placeItem(const fs::path& source, const fs::path& destination, Staging staging,
                          const std::function<std::error_code(const fs::path&)>& prepare) {
    const fs::path staged = stagingSibling(destination);
    std::error_code error;
    if (staging == Staging::move) fs::rename(source, staged, error);
    // A failed rename, for example across volumes, falls back to copying, whose outcome then
    // overwrites the rename's error.
    if (staging == Staging::copy || error) error = copyItem(source, staged);
    if (!error && prepare) error = prepare(staged);
    if (!error) error = platform::replaceWithStaged(staged, destination);
    std::error_code ignored;
    // Clean-up has its own error code so that it cannot hide the result. After a successful move
    // the staged item is the source itself, so a later failure deletes it.
    fs::remove_all(staged, ignored);
    return error;
}

LocalInstallResult installLocally(const ZentarisLibrary& lib, const fs::path& source, const fs::path& targetFolder,
                                  InstallKind kind) {
    LocalInstallResult result;
    std::error_code error;
    fs::create_directories(targetFolder, error);
    if (error) return failed(error);
    const fs::path destination = targetFolder / source.filename();
    if (resolved(source) != resolved(destination)) {
        error = placeItem(source, destination, Staging::copy, [kind](const fs::path& staged) {
            std::error_code modeError;
            if (kind == InstallKind::Engine && fs::is_regular_file(staged)) {
                fs::permissions(staged, fs::perms::owner_exec, fs::perm_options::add, modeError);
            }
            return modeError;
        });
        if (error) return failed(error);
    }
    // Probing comes after the swap, so its outcome does not undo the install; for an engine the
    // probe text stays empty.
    if (kind == InstallKind::Core) {
        const std::string path = destination.string();
        result.probeText = lib.takeText(lib.probe_libretro_json(path.c_str())).value_or("{}");
    }
    return result;
}

}  // namespace tolvane::app::emulation
