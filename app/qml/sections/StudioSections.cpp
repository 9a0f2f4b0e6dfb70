#include "app/qml/shell/StudioSections.h"

#include "app/store/StudioSection.h"

namespace tolvane::shell {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

std::optional<app::StudioSection> sectionOf(const QString& raw) { return app::studioSectionFromRaw(raw.toStdString()); }

}  // namespace

QStringList StudioSections::all() {
    QStringList sections;
    for (const app::StudioSection section : app::kAllStudioSections) sections.append(app::rawText(section));
    return sections;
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

}  // namespace tolvane::shell
