/*
 * Gives QML the studio's sections and rail destinations as strings, lists and maps. Sections cross
 * the boundary as raw strings: the lists hand them out, and the lookups parse them back into the
 * enum before asking the app's tables. A string that names no section yields an empty result or
 * false, so callers need no check beforehand.
 */
#include "app/qml/sections/StudioSections.h"

#include "app/sections/StudioSection.h"

namespace tolvane::shell {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

std::optional<app::StudioSection> sectionOf(const QString& raw) { return app::studioSectionFromRaw(raw.toStdString()); }

}  // namespace

QStringList StudioSections::all() {
    QStringList sections;
    // The list keeps the order of the app's own table.
    for (const app::StudioSection section : app::kAllStudioSections) sections.append(app::rawText(section));
    return sections;
}

QVariantList StudioSections::destinations() {
    QVariantList destinations;
    for (const app::RailDestination destination : app::kAllRailDestinations) {
        QStringList sections;
        for (const app::StudioSection section : app::sections(destination)) sections.append(app::rawText(section));
        destinations.append(QVariantMap{{QStringLiteral("id"), text(app::rawValue(destination))},
                                        {QStringLiteral("title"), text(app::title(destination))},
                                        {QStringLiteral("activeSymbol"), text(app::activeSymbol(destination))},
                                        {QStringLiteral("symbol"), text(app::symbol(destination))},
                                        {QStringLiteral("sections"), sections}});
    }
    return destinations;
}

QString StudioSections::title(const QString& section) {
    const auto known = sectionOf(section);
    return known ? app::titleText(*known) : QString();
}

QString StudioSections::symbol(const QString& section) {
    const auto known = sectionOf(section);
    return known ? text(app::symbol(*known)) : QString();
}

bool StudioSections::isSection(const QString& section) { return sectionOf(section).has_value(); }

QVariantMap StudioSections::page(const QString& section) {
    const auto known = sectionOf(section);
    // The order matters: an unknown section has no value to look a page up with. A known section
    // without a page gives the same empty map, so this answer alone cannot tell the two apart.
    if (!known || app::page(*known).isEmpty()) return {};
    const app::SectionPage page = app::page(*known);
    return {{QStringLiteral("module"), text(page.module)}, {QStringLiteral("type"), text(page.type)}};
}

}  // namespace tolvane::shell
