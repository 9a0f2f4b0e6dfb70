#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The pictures of an imported game's asset kit, drawn from whatever source art was found for it, the game's
// title and an accent colour. A null source picture is an absent one.
namespace tolvane::app::kit {

struct Accent {
    double r = 0;
    double g = 0;
    double b = 0;
};

inline constexpr QSize kIconSize{256, 256};
inline constexpr QSize kCapsuleSize{920, 430};
inline constexpr QSize kHeroSize{1920, 620};
inline constexpr QSize kPosterSize{600, 900};
inline constexpr QSize kLargestLogo{1280, 400};

// Up to two upper-cased initials of the title's space-separated words, "GM" when it has none.
QString titleInitials(const QString& title);

// The square icon: the badge on a rounded dark tile, else the splash filling it, else the title's initials.
QImage composeSquareIcon(const QImage& badge, const QImage& splash, const QString& title, const Accent& accent);
// The logo trimmed, magnified and shadowed on a transparent canvas of at most 1280 x 400; null without a logo.
QImage prepareTransparentLogo(const QImage& logo);
// The wide capsule. A splash that was given but could not be read (a null picture) still counts as given: it
// keeps the title off the capsule.
QImage composeWideCapsule(const std::optional<QImage>& splash, const QImage& icon, const QImage& logo,
                          const QString& title, const Accent& accent);
QImage composeHeroBanner(const QImage& splash, const QImage& icon, const Accent& accent);
QImage composePortraitPoster(const QImage& splash, const QImage& icon, const QImage& logo, const QString& title,
                             const Accent& accent);

}  // namespace tolvane::app::kit
