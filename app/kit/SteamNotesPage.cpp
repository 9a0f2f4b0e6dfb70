/*
 * Writes a game's kit facts as a one-note JSON document into an account's notes folder. The title
 * gives the file name, the kit record and the game give the marked-up lines, and the writer joins
 * those lines into the note's content. The name depends on the title alone, so writing again for
 * the same title targets the same file. The time is passed in and feeds both the note's id and its
 * timestamps.
 */
#include "app/kit/SteamNotesPage.h"

#include <QTextBoundaryFinder>

#include <cstdint>
#include <string>

#include "app/cinema/ShortcutText.h"
#include "app/files/StateFiles.h"
#include "app/text/ByteCountText.h"
#include "app/text/QtText.h"
#include "core/json/JsonValue.h"
#include "core/steam/WinePath.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::kit {

namespace fs = std::filesystem;

namespace {

// Covers the space and ASCII punctuation up to 0x60 except the underscore (0x5F), which is the
// replacement itself. The slash (0x2F) is among them, so a title cannot add a folder level to the
// file name.
bool isUnsafeScalar(char32_t c) {
    return c == 0x20 || (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x5E) || c == 0x60;
}

// Takes the lowest digit first and inserts it at the front: 36 gives "0", then "1", hence "10".
// Zero and negative values give "0", as the loop would otherwise leave the text empty.
std::string base36(std::int64_t value) {
    if (value <= 0) return "0";
    std::string digits;
    while (value > 0) {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
        value /= 36;
    }
    return digits;
}

}  // namespace

// Walks the title by grapheme, so what a reader sees as one character yields one character or one
// underscore: "Half-Life 2" becomes "notes_shortcut_Half_Life_2". toNextBoundary returns -1 past
// the end, which stops the loop; an empty title leaves just the prefix.
QString steamNotesFileName(const QString& title) {
    QString name = QStringLiteral("notes_shortcut_");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, title);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        const QString character = title.mid(start, end - start);
        const auto scalars = character.toUcs4();
        // A grapheme of several scalars is replaced whole: a precomposed é is kept, while an e
        // followed by a combining accent becomes a single underscore.
        name += scalars.size() != 1 || isUnsafeScalar(scalars.front()) ? QStringLiteral("_") : character;
        start = end;
    }
    return name;
}

// The entries are meant to be joined with line breaks. Absent optional facts leave no line, while
// genre, format, architecture, graphics and controls keep their label even when empty.
QStringList steamNotesLines(const importer::ImportedGame& game, const tolvane::kit::LocalGameMetadata& metadata,
                            const fs::path& driveC) {
    QStringList lines{QStringLiteral("[h1]") + qtText(game.title) + QStringLiteral("[/h1]")};
    auto optional = [&](const char* label, const std::optional<std::string>& value) {
        if (value) lines << QString::fromLatin1(label) + qtText(*value);
    };
    optional("[b]Developer / Publisher:[/b] ", metadata.developer);
    optional("[b]Version:[/b] ", metadata.version);
    if (metadata.releaseYear)
        lines << QStringLiteral("[b]Release / Build Year:[/b] ") + QString::number(*metadata.releaseYear);
    optional("[b]Copyright:[/b] ", metadata.copyright);
    lines << QStringLiteral("[b]Genre:[/b] ") + qtText(metadata.genre)
          << QStringLiteral("[b]Format:[/b] ") + qtText(metadata.sourceFormatLabel)
          << QStringLiteral("[b]Architecture:[/b] ") + qtText(metadata.architecture)
          << QStringLiteral("[b]Graphics API:[/b] ") + qtText(metadata.graphicsAPI);
    optional("[b]Detected Engine:[/b] ", metadata.engineHint);
    lines << QStringLiteral("[b]Controls:[/b] ") + qtText(metadata.controlsSummary);
    if (metadata.diskSizeBytes != 0) {
        lines << QStringLiteral("[b]Install / Image Size:[/b] ") + fileByteCountText(metadata.diskSizeBytes);
    }
    // The leading line break adds to the one from the join and so leaves a blank line before this
    // section.
    if (metadata.fileDescription) lines << QStringLiteral("\n[b]Description:[/b] ") + qtText(*metadata.fileDescription);
    lines << QStringLiteral("\n[h2]") + qtText(text::platformWording("Tolvane & Mac Launch Info")) +
                 QStringLiteral("[/h2]");
    // The path is given in its Windows form, worked out against the bottle's drive folder, so
    // driveC must belong to the bottle that holds the game.
    lines << QStringLiteral("[b]Executable:[/b] ") + qtText(steam::windowsPath(game.targetPath, driveC));
    // Only the file name of the image is shown, not the folder it lies in.
    if (game.sourceImagePath) {
        lines << QStringLiteral("[b]Source Disc / Image:[/b] ") +
                     qtText(fs::path(*game.sourceImagePath).filename().string());
    }
    lines << QStringLiteral("[b]Full Screen & Quick Menu:[/b] Press ") +
                 QString::fromLatin1(cinema::kQuickMenuShortcut) +
                 QStringLiteral(
                     " anywhere for Quick Full Screen / Minimize / Close, or Meta+Ctrl+G in Tolvane for "
                     "Cinema Full Screen.");
    return lines;
}

fs::path steamNotesFolder(const fs::path& accountFolder) { return accountFolder / "2371090" / "remote"; }

bool writeSteamNotes(const importer::ImportedGame& game, const tolvane::kit::LocalGameMetadata& metadata,
                     const fs::path& accountFolder, const fs::path& driveC, std::chrono::system_clock::time_point now) {
    const fs::path folder = steamNotesFolder(accountFolder);
    std::error_code error;
    // The error_code overload keeps a failure from throwing. The error is not read here; the
    // result returned comes from the file write alone.
    fs::create_directories(folder, error);
    // One value serves as creation time, modification time and, in base 36, as the id, so two
    // notes written within the same second share an id.
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    json::JsonValue note = json::JsonValue::object();
    note.add("id", "tl" + base36(seconds));
    note.add("shortcut_name", game.title);
    note.add("ordinal", 0);
    note.add("time_created", seconds);
    note.add("time_modified", seconds);
    note.add("title", text::platformWording("Game Information & Mac Setup"));
    note.add("content", steamNotesLines(game, metadata, driveC).join(QLatin1Char('\n')).toStdString());
    json::JsonValue document = json::JsonValue::object();
    document.add("shortcut_name", game.title);
    // The array is built with this one note only; notes already in an existing file are not read
    // or merged.
    document.add("notes", json::JsonValue(json::JsonValue::Array{std::move(note)}));
    const std::string bytes = document.to_json_string();

    return !statefiles::replaceFile(folder / steamNotesFileName(qtText(game.title)).toStdString(), bytes);
}

}  // namespace tolvane::app::kit
