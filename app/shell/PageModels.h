#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <unordered_map>

#include "app/sections/StudioSection.h"

namespace tolvane::app {

class TolvaneStore;

// Builds a section's page model over the store when the route loads the section's page: the page takes it as
// its required `model` property, and the route destroys it with the page, so returning to a section starts from
// a fresh model (a page the route keeps while hidden keeps its model, and returns both to their starting state). A
// page's rules (filters, derived rows, texts) live in its model, in the page's own folder.
class PageModels : public QObject {
    Q_OBJECT

public:
    using Factory = std::function<QObject*(TolvaneStore& store)>;

    explicit PageModels(TolvaneStore& store, QObject* parent = nullptr);

    // The model of one section's page; a later factory for the same section replaces the earlier one.
    void add(StudioSection section, Factory factory);
    // A new model for the section's page, owned by the caller (QML); null for a text that names no section and
    // for a section whose page has no model.
    Q_INVOKABLE QObject* create(const QString& section) const;

private:
    TolvaneStore& store_;
    std::unordered_map<StudioSection, Factory> factories_;
};

}  // namespace tolvane::app
