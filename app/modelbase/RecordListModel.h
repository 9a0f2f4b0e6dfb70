#pragma once

#include <QAbstractListModel>

#include <utility>
#include <vector>

namespace tolvane::app {

// What every list model of records shows QML beside its rows: the number of rows, announced when it changes.
class RecordListModelBase : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RecordListModelBase(QObject* parent = nullptr);

    virtual int count() const = 0;

signals:
    void countChanged();
};

// A list of plain records as a list model for the views. Replacing the list with an equal one changes nothing;
// a list of the same length announces only the rows that changed, so delegates keep their state; any other
// list resets the model. A subclass names its roles and reads one record's role.
template <typename Record>
class RecordListModel : public RecordListModelBase {
public:
    using RecordListModelBase::RecordListModelBase;

    const std::vector<Record>& records() const { return records_; }
    // Returns whether the list changed.
    bool setRecords(std::vector<Record> records) {
        if (records == records_) return false;
        const int before = count();
        if (records.size() == records_.size()) {
            std::vector<Record> old = std::exchange(records_, std::move(records));
            for (std::size_t row = 0; row < records_.size(); ++row) {
                if (records_[row] == old[row]) continue;
                const QModelIndex at = index(static_cast<int>(row));
                emit dataChanged(at, at);
            }
            return true;
        }
        beginResetModel();
        records_ = std::move(records);
        endResetModel();
        if (count() != before) emit countChanged();
        return true;
    }

    int count() const override { return static_cast<int>(records_.size()); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
        return roleData(records_[static_cast<std::size_t>(index.row())], role);
    }

protected:
    virtual QVariant roleData(const Record& record, int role) const = 0;

private:
    std::vector<Record> records_;
};

}  // namespace tolvane::app
