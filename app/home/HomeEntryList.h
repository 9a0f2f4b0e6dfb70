#pragma once

#include <QHash>

#include <functional>

#include "app/home/HomeLists.h"
#include "app/modelbase/RecordListModel.h"

namespace tolvane::app::home {

// One list of the home page as a list model: its rows are read through the page model, which knows the store's
// running game, play time and saved keys. Those change without a new list: rolesChanged() announces every row
// anew, so the delegates keep their state.
template <typename Row>
class HomeRowList : public RecordListModel<Row> {
public:
    // A role of one row at its position in the list.
    using Reader = std::function<QVariant(const Row& row, int position, int role)>;

    HomeRowList(QHash<int, QByteArray> roleNames, Reader reader, QObject* parent = nullptr)
        : RecordListModel<Row>(parent), roleNames_(std::move(roleNames)), reader_(std::move(reader)) {}

    QHash<int, QByteArray> roleNames() const override { return roleNames_; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() < 0 || index.row() >= this->count()) return {};
        return reader_(this->records()[static_cast<std::size_t>(index.row())], index.row(), role);
    }
    void rolesChanged() {
        if (this->count() > 0) emit this->dataChanged(this->index(0), this->index(this->count() - 1));
    }

protected:
    QVariant roleData(const Row& row, int role) const override { return reader_(row, -1, role); }

private:
    QHash<int, QByteArray> roleNames_;
    Reader reader_;
};

}  // namespace tolvane::app::home
