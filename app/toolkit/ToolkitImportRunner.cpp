/*
 * Runs one import on a pool thread and reports it on the GUI thread. importFrom() raises the flag,
 * the first lambda does the blocking install and packs its result or error text into an Outcome,
 * and the second shows and logs it. The flag keeps out a second import, so each path through the
 * second lambda has to lower it, directly or when the rescan ends.
 */
#include "app/toolkit/ToolkitImportRunner.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/modelbase/PublishedValue.h"
#include "app/text/QtText.h"
#include "app/threads/Background.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

ToolkitImportRunner::ToolkitImportRunner(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {}

void ToolkitImportRunner::setImporting(bool importing) {
    publishValue(this, isImporting_, importing, &ToolkitImportRunner::isImportingChanged);
}

void ToolkitImportRunner::importFrom(const QUrl& source) {
    if (isImporting_ || !sources_.install) return;
    setImporting(true);
    struct Outcome {
        std::optional<ToolkitImporter::Result> result;
        QString error;
    };
    // The work gets its own copy of the install function and of the path, so it touches no member
    // of the runner, which may be destroyed while the import runs.
    inBackground(
        this,
        [install = sources_.install, folder = std::filesystem::path(source.toLocalFile().toStdString())] {
            Outcome outcome;
            // ToolkitError is itself a std::exception, so its handler has to stand first to be
            // reached. The result left absent is what marks the failure later.
            try {
                outcome.result = install(folder);
            } catch (const ToolkitImporter::ToolkitError& error) {
                outcome.error = error.description();
            } catch (const std::exception& error) {
                outcome.error = QString::fromLocal8Bit(error.what());
            }
            return outcome;
        },
        [](ToolkitImportRunner& runner, Outcome outcome) {
            const Sources& sources = runner.sources_;
            if (!outcome.result) {
                const QString text = QStringLiteral("Toolkit import failed: ") + outcome.error;
                if (sources.showBanner) sources.showBanner(text);
                if (sources.note) sources.note(text);
                runner.setImporting(false);
                return;
            }
            const QString files = QString::number(outcome.result->files);
            if (sources.showBanner) {
                sources.showBanner(QStringLiteral("Imported ") + files +
                                   qtText(text::platformWording(" D3DMetal files from ")) + outcome.result->kind +
                                   QLatin1Char('.'));
            }
            if (sources.note) {
                sources.note(QStringLiteral("Imported ") + files + QStringLiteral(" files from ") +
                             outcome.result->kind + QLatin1Char('.'));
            }
            // The flag stays up until the rescan that shows the runtime has ended.
            const QPointer<ToolkitImportRunner> self(&runner);
            if (!sources.rescan) {
                runner.setImporting(false);
                return;
            }
            // The runner may be gone when the rescan ends, hence the guarded pointer in place of a
            // reference.
            sources.rescan([self] {
                if (self) self->setImporting(false);
            });
        });
}

}  // namespace tolvane::app
