/*
 * Only hands the parent to Qt's list model; the rows live in the template derived from this base.
 */
#include "app/modelbase/RecordListModel.h"

namespace tolvane::app {

RecordListModelBase::RecordListModelBase(QObject* parent) : QAbstractListModel(parent) {}

}  // namespace tolvane::app
