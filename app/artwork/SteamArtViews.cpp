/*
 * Picks the picture a Steam art view draws by taking an ordered pair of picture kinds through
 * SteamArtwork. The pair from kindsOf sets the preference both for the local search and for the
 * fallback after a download, so a change there moves both. steamViewRequest turns an address's
 * query into the view and app number the two picture functions take.
 */
#include "app/artwork/SteamArtViews.h"

#include <array>

#include "app/artwork/SteamArtwork.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app::artwork {

namespace {

using Kind = SteamArtwork::Kind;

std::array<Kind, 2> kindsOf(SteamArtView view) {
    switch (view) {
    case SteamArtView::icon: return {Kind::icon, Kind::header};
    case SteamArtView::hero: return {Kind::hero, Kind::header};
    case SteamArtView::cover: break;
    }
    // The cover is answered outside the switch, so the function returns a pair on every path.
    return {Kind::header, Kind::capsule};
}

const char* nameOf(SteamArtView view) {
    switch (view) {
    case SteamArtView::icon: return "icon";
    case SteamArtView::hero: return "hero";
    case SteamArtView::cover: break;
    }
    return "cover";
}

}  // namespace

std::optional<SteamArtView> steamArtViewNamed(const QString& name) {
    // A new view must be added to this list as well as to nameOf, or its name is refused.
    for (const SteamArtView view : {SteamArtView::icon, SteamArtView::hero, SteamArtView::cover}) {
        if (name == QLatin1String(nameOf(view))) return view;
    }
    return std::nullopt;
}

std::optional<SteamViewRequest> steamViewRequest(const QUrlQuery& query) {
    const auto value = [&](const char* name) { return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
    const std::optional<std::uint32_t> appID = tolvane::text::parseDecimal<std::uint32_t>(value("app").toStdString());
    // A missing item reads as an empty string, which names no view.
    const std::optional<SteamArtView> view = steamArtViewNamed(value("view"));
    if (!appID || !view) return std::nullopt;
    return SteamViewRequest{*view, *appID};
}

QImage steamViewPicture(SteamArtView view, std::uint32_t appID) {
    const std::array<Kind, 2> kinds = kindsOf(view);
    // Both kinds are asked from memory before either is searched for in files, so a header in
    // memory is drawn ahead of an icon that is only on disk.
    for (const Kind kind : kinds) {
        if (QImage picture = SteamArtwork::cached(kind, appID); !picture.isNull()) return picture;
    }
    for (const Kind kind : kinds) {
        if (QImage picture = SteamArtwork::lookup(kind, appID); !picture.isNull()) return picture;
    }
    return {};
}

QImage fetchSteamViewPicture(SteamArtView view, std::uint32_t appID, std::stop_token stop, std::stop_token abort) {
    const QImage fetched = SteamArtwork::fetchAndCacheRemote(appID, view == SteamArtView::hero, stop, abort);
    // A stop drops the picture even when the download succeeded, and spares the lookups below,
    // which may read files.
    if (stop.stop_requested() || abort.stop_requested()) return {};
    // The icon is cut from the header the download kept, so the downloaded picture itself is not drawn.
    if (!fetched.isNull() && view != SteamArtView::icon) return fetched;
    // The icon comes here after its download, the other views only when theirs gave no picture.
    for (const Kind kind : kindsOf(view)) {
        if (QImage picture = SteamArtwork::lookup(kind, appID); !picture.isNull()) return picture;
    }
    return {};
}

}  // namespace tolvane::app::artwork
