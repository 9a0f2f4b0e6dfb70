// Opening a packed game: the importer unpacks it into the extracted-games folder, the store learns of the
// game, and a console game boots from where it was unpacked.
#include <QFileInfo>
#include <QPointer>

#include <variant>

#include "app/emulation/ZentarisEngine.h"
#include "app/import/ArchiveFormat.h"
#include "app/import/ImportClassification.h"
#include "app/import/SystemImportRoads.h"
#include "app/paths/Paths.h"
#include "app/threads/Background.h"

namespace tolvane::app::emulation {
namespace {

using ImportAnswer = std::variant<importer::ImportResult, std::string>;

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

// `generation` was already taken by openFileAnswered, which also set newestOpenPending_. Each path
// of the newest request must therefore go on to bootResolvedFile or call endRequestWithoutOpen. If
// the flag stayed set, dropOvertakenOpen would keep waiting for a newer open to replace a stage
// whose session is already closed.
void ZentarisEngine::extractAndOpenArchive(const QString& path, int hostRamGB, bool isAppleSilicon,
                                           bool enterFullScreen, std::uint64_t generation) {
    setBusy(true);
    setBanner(QStringLiteral("Inspecting archive %1…").arg(QFileInfo(path).fileName()));
    const QPointer<ZentarisEngine> guard(this);
    const auto progress = [guard, generation](const std::string& line) {
        // The importer is called off the GUI thread, so its lines are posted there, and
        // openGeneration_ is compared only once the line arrives.
        postToOwner(guard, [generation, line](ZentarisEngine& engine) {
            if (engine.openGeneration_ == generation) engine.setBanner(text(line));
        });
    };
    inBackground(
        this,
        [archive = path.toStdString(), extractRoot = Paths::support() / "ExtractedGames", progress]() -> ImportAnswer {
            try {
                importer::SystemImportRoads roads = importer::SystemImportRoads::system();
                return importer::importItem(archive, extractRoot, progress, roads);
            } catch (const std::exception& error) {
                // A failure travels back as the string alternative of the answer, which is how the
                // completion tells it from a result.
                return std::string(error.what());
            }
        },
        [path, hostRamGB, isAppleSilicon, enterFullScreen, generation](ZentarisEngine& engine, ImportAnswer answer) {
            // A newer open overtook this one: the unpacked files stay, nothing else happens.
            if (engine.openGeneration_ != generation) return;
            if (auto* result = std::get_if<importer::ImportResult>(&answer)) {
                // Called before the kind is checked, so games that do not boot here are handed on
                // too.
                if (engine.onExtractedGameReady_) engine.onExtractedGameReady_(result->game);
                if (result->game.kind != importer::ImportedGameKind::consoleGame) {
                    engine.setBusy(false);
                    engine.setBanner(text(result->summaryMessage));
                    // The session already on the stage stays, unless an overtaken open has closed
                    // it meanwhile.
                    engine.endRequestWithoutOpen();
                    return;
                }
                engine.setBanner(text(result->summaryMessage) + QStringLiteral(" Launching…"));
                // The boot takes a fresh number: if the archive was open 5, the boot is 6, and a
                // progress line still queued under 5 can no longer overwrite its banner.
                engine.bootResolvedFile(text(result->game.targetPath), hostRamGB, isAppleSilicon, enterFullScreen,
                                        ++engine.openGeneration_);
                return;
            }
            // A zip the importer found nothing in may still be a game a core reads packed.
            if (QFileInfo(path).suffix().toLower() == QLatin1String("zip") &&
                importer::detectArchiveFormat(path.toStdString()) == importer::DetectedArchiveFormat::zip) {
                // The importer's message is dropped here, and the library is asked about the zip
                // itself.
                engine.bootResolvedFile(path, hostRamGB, isAppleSilicon, enterFullScreen, ++engine.openGeneration_);
                return;
            }
            engine.setBusy(false);
            // The result alternative has returned above, so the answer holds the message.
            engine.setBanner(text(std::get<std::string>(answer)));
            engine.endRequestWithoutOpen();
        });
}

}  // namespace tolvane::app::emulation
