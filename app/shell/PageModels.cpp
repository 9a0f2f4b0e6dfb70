/*
 * Keeps one factory per section and, when asked with a section's raw text, runs the matching one
 * over the shared store.
 */
#include "app/shell/PageModels.h"

#include <QQmlEngine>

namespace tolvane::app {

PageModels::PageModels(TolvaneStore& store, QObject* parent) : QObject(parent), store_(store) {}

void PageModels::add(StudioSection section, Factory factory) {
    factories_.insert_or_assign(section, std::move(factory));
}

QObject* PageModels::create(const QString& section) const {
    const auto known = studioSectionFromRaw(section.toStdString());
    if (!known) return nullptr;
    const auto factory = factories_.find(*known);
    if (factory == factories_.end()) return nullptr;
    QObject* model = factory->second(store_);
    // Nothing here keeps the pointer, so the QML engine must own the model or it would never be
    // deleted.
    if (model != nullptr) QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

}  // namespace tolvane::app
