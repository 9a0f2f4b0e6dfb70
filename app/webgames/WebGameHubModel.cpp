/*
 * Keeps the hub's filters and the two card lists they lead to. A setter changes filter_, emits
 * filtersChanged and then calls refresh(), which rebuilds both lists from the browser controller's
 * entries and saved ids and emits listsChanged. The controller's own change signals lead to the
 * same refresh(). A slot called directly by filtersChanged therefore still finds the old lists;
 * whatever depends on their rows has to wait for listsChanged.
 */
#include "app/webgames/WebGameHubModel.h"

#include "app/artwork/ArtKeys.h"
#include "app/webgames/AccentColour.h"
#include "app/webgames/RawValueTable.h"
#include "app/webgames/WebGameCoverArt.h"
#include "app/webgames/WebGamesPageTexts.h"

namespace tolvane::app::webgames {

namespace {

// The saved flag is fixed when the card is built, so a change to the saved ids shows only after
// the cards are built again.
std::vector<WebGameCard> cards(const std::vector<WebGameEntry>& entries, const std::set<std::string>& savedIDs) {
    std::vector<WebGameCard> result;
    result.reserve(entries.size());
    for (const WebGameEntry& entry : entries) result.push_back({entry, savedIDs.contains(entry.id)});
    return result;
}

}  // namespace

// QML delegates read a card by these names, so renaming one breaks its bindings. The id goes by
// "entryID" because QML keeps `id` for itself.
QHash<int, QByteArray> WebGameCardList::roleNames() const {
    return {{IdRole, "entryID"},
            {TitleRole, "title"},
            {UrlRole, "urlString"},
            {GenreRole, "genre"},
            {BadgeRole, "engineBadge"},
            {RequiresOwnFilesRole, "requiresOwnFiles"},
            {IsPortalRole, "isPortal"},
            {IsMultiplayerRole, "isMultiplayer"},
            {SupportsGamepadRole, "supportsGamepad"},
            {SupportsKeyboardMouseRole, "supportsKeyboardMouse"},
            {SymbolRole, "symbol"},
            {AccentStartRole, "accentStart"},
            {AccentEndRole, "accentEnd"},
            {DescriptionRole, "entryDescription"},
            {IsUserAddedRole, "isUserAdded"},
            {SavedRole, "saved"},
            {ArtKeyRole, "artKey"},
            {StatusTextRole, "statusText"},
            {StatusWarnsRole, "statusWarns"},
            {CoverSourceRole, "coverSource"}};
}

QVariant WebGameCardList::roleData(const WebGameCard& card, int role) const {
    const WebGameEntry& entry = card.entry;
    switch (role) {
    case IdRole: return QString::fromStdString(entry.id);
    case TitleRole: return QString::fromStdString(entry.title);
    case UrlRole: return QString::fromStdString(entry.urlString);
    // The same text as the genre's filter chip and its stored form.
    case GenreRole: return qtText(rawValue(entry.genre));
    case BadgeRole: return QString::fromStdString(entry.engineBadge);
    case RequiresOwnFilesRole: return entry.requiresOwnFiles;
    case IsPortalRole: return entry.isPortal;
    case IsMultiplayerRole: return entry.isMultiplayer;
    case SupportsGamepadRole: return entry.supportsGamepad;
    case SupportsKeyboardMouseRole: return entry.supportsKeyboardMouse;
    case SymbolRole: return QString::fromStdString(entry.symbol);
    case AccentStartRole: return accentColour(QString::fromStdString(entry.accentHexStart));
    case AccentEndRole: return accentColour(QString::fromStdString(entry.accentHexEnd));
    case DescriptionRole: return QString::fromStdString(entry.description);
    case IsUserAddedRole: return entry.isUserAdded;
    case SavedRole: return card.saved;
    case ArtKeyRole: return artwork::webArtKey(QString::fromStdString(entry.id));
    // Text and warning come from the same two flags, so the two roles must pass the same arguments
    // to stay in step.
    case StatusTextRole: return qtText(statusCapsule(entry.isPortal, entry.requiresOwnFiles).text);
    case StatusWarnsRole: return statusCapsule(entry.isPortal, entry.requiresOwnFiles).warns;
    // An empty address when no cover ships for the id, so a delegate has to cope without a
    // picture.
    case CoverSourceRole: return WebGameCoverArt::url(QString::fromStdString(entry.id));
    default: return {};
    }
}

// The browser must not be null and must outlive the model: refresh() reads from it, here and after
// each filter change.
WebGameHubModel::WebGameHubModel(WebGameBrowserController* browser, QObject* parent)
    : QObject(parent), browser_(browser) {
    connect(browser_, &WebGameBrowserController::customEntriesChanged, this, &WebGameHubModel::refresh);
    connect(browser_, &WebGameBrowserController::savedIDsChanged, this, &WebGameHubModel::refresh);
    refresh();
}

void WebGameHubModel::setSearchOrURLText(const QString& text) {
    // The text is compared untrimmed: "chess" to "chess " still signals and rebuilds, though the
    // search finds the same entries.
    if (filter_.searchOrURLText == text) return;
    filter_.searchOrURLText = text;
    emit filtersChanged();
    refresh();
}

QString WebGameHubModel::selectedGenre() const { return qtText(rawValue(filter_.genre)); }
void WebGameHubModel::setSelectedGenre(const QString& raw) {
    const auto genre = webGameGenre(raw.toStdString());
    // A text that names no genre, such as "rpg" for "RPG", leaves the filter as it was and sends
    // no signal.
    if (!genre || *genre == filter_.genre) return;
    filter_.genre = *genre;
    emit filtersChanged();
    refresh();
}

QString WebGameHubModel::selectedCollection() const { return qtText(rawValue(filter_.collection)); }
void WebGameHubModel::setSelectedCollection(const QString& raw) {
    const auto collection = webGameSetupMode(raw.toStdString());
    if (!collection || *collection == filter_.collection) return;
    filter_.collection = *collection;
    emit filtersChanged();
    refresh();
}

QString WebGameHubModel::selectedControl() const { return qtText(rawValue(filter_.controls)); }
void WebGameHubModel::setSelectedControl(const QString& raw) {
    const auto controls = webGameControlType(raw.toStdString());
    if (!controls || *controls == filter_.controls) return;
    filter_.controls = *controls;
    emit filtersChanged();
    refresh();
}

// Depends on the genre as well as the rows, yet listsChanged is enough to announce it, since each
// change of genre ends in refresh().
bool WebGameHubModel::showsPortalSection() const {
    return portals_.count() > 0 && filter_.genre != WebGameGenre::portals;
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument.
QString WebGameHubModel::gridHeading() const { return webgames::gridHeading(filter_.genre); }

bool WebGameHubModel::canLaunch() const { return hasContent(filter_.searchOrURLText); }

// Each title is the genre's raw text, so a chip can hand it to setSelectedGenre unchanged.
QVariantList WebGameHubModel::genreChips() {
    QVariantList chips;
    for (const WebGameGenre genre : kAllWebGameGenres) {
        chips.append(QVariantMap{{QStringLiteral("title"), qtText(rawValue(genre))},
                                 {QStringLiteral("symbol"), qtText(genreSymbol(genre))}});
    }
    return chips;
}

QStringList WebGameHubModel::collections() { return rawTexts(kAllWebGameSetupModes); }

QStringList WebGameHubModel::controlTypes() { return rawTexts(kAllWebGameControlTypes); }

void WebGameHubModel::resetFilters() {
    // Unlike the setters, this does not compare first: both signals go out even when the filters
    // were already at their defaults.
    filter_ = WebGameHubFilter{};
    emit filtersChanged();
    refresh();
}

void WebGameHubModel::refresh() {
    const std::vector<WebGameEntry> combined = combinedEntries(browser_->customEntries());
    const std::set<std::string>& saved = browser_->savedIDs();
    // Both lists are filled before listsChanged goes out, because showsPortalSection counts the
    // rows of portals_ when it is read again.
    portals_.setRecords(cards(filter_.portals(combined, saved), saved));
    games_.setRecords(cards(filter_.games(combined, saved), saved));
    emit listsChanged();
}

}  // namespace tolvane::app::webgames
