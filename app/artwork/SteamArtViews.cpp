#include "app/artwork/SteamArtViews.h"

#include <array>

#include "app/artwork/SteamArtwork.h"

namespace tolvane::app::artwork {

namespace {

using Kind = SteamArtwork::Kind;

std::array<Kind, 2> kindsOf(SteamArtView view) {
    switch (view) {
    case SteamArtView::icon: return {Kind::icon, Kind::header};
    case SteamArtView::hero: return {Kind::hero, Kind::header};
    case SteamArtView::cover: break;
    }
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
    for (const SteamArtView view : {SteamArtView::icon, SteamArtView::hero, SteamArtView::cover}) {
        if (name == QLatin1String(nameOf(view))) return view;
    }
    return std::nullopt;
}

QImage steamViewPicture(SteamArtView view, std::uint32_t appID) {
    const std::array<Kind, 2> kinds = kindsOf(view);
    for (const Kind kind : kinds) {
        if (QImage picture = SteamArtwork::cached(kind, appID); !picture.isNull()) return picture;
    }
    for (const Kind kind : kinds) {
        if (QImage picture = SteamArtwork::lookup(kind, appID); !picture.isNull()) return picture;
    }
    return {};
}

}  // namespace tolvane::app::artwork
