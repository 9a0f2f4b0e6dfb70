/*
 * Keeps a filtered view of a source list model as a vector of source row numbers. Signals from the
 * source refresh the folded texts and then relist, which applies the gate and the query to each
 * row. Reads go the other way, from a shown row through sourceRow to the source or to the page's
 * extra roles. The source is held by reference and must outlive the list.
 */
#include "app/library/LibraryList.h"

#include "app/library/LibrarySearch.h"

namespace tolvane::app {

LibraryList::LibraryList(QAbstractItemModel& source, Rules rules, QObject* parent)
    : RecordListModelBase(parent), source_(source), rules_(std::move(rules)) {
    // Folded texts are stored by source row number, so an insert, removal or move shifts them and
    // all are folded again before relisting.
    const auto refoldAndRelist = [this] {
        refold();
        relist();
    };
    connect(&source_, &QAbstractItemModel::modelReset, this, refoldAndRelist);
    connect(&source_, &QAbstractItemModel::rowsInserted, this, refoldAndRelist);
    connect(&source_, &QAbstractItemModel::rowsRemoved, this, refoldAndRelist);
    connect(&source_, &QAbstractItemModel::rowsMoved, this, refoldAndRelist);
    connect(&source_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                refoldRows(topLeft.row(), bottomRight.row());
                const int before = count();
                // A copy is needed because relist swaps rows_ for the new result.
                const std::vector<int> shown = rows_;
                relist();
                // When the shown rows differ, relist has already reset the model and views read
                // everything again. Otherwise only the changed rows are announced.
                if (rows_ != shown || count() != before) return;
                for (std::size_t row = 0; row < rows_.size(); ++row) {
                    // Translates source rows into shown rows: with rows_ {0, 2, 5} and a change of
                    // source rows 2 to 4, only shown row 1 is announced.
                    if (rows_[row] < topLeft.row() || rows_[row] > bottomRight.row()) continue;
                    const QModelIndex at = index(static_cast<int>(row));
                    emit dataChanged(at, at, roles);
                }
            });
    refold();
    relist();
}

void LibraryList::setQuery(const QString& normalisedQuery) {
    if (normalisedQuery == query_) return;
    query_ = normalisedQuery;
    relist();
}

void LibraryList::refilter() { relist(); }

void LibraryList::extraRolesChanged(const QList<int>& roles) {
    // With no rows, index(count() - 1) would ask for row -1.
    if (rows_.empty()) return;
    emit dataChanged(index(0), index(count() - 1), roles);
}

void LibraryList::refold() {
    const int rows = source_.rowCount();
    folded_.clear();
    folded_.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) folded_.push_back(rules_.fold(row));
}

void LibraryList::refoldRows(int first, int last) {
    // The given range can be trusted as indexes into folded_ only while it has one text per source
    // row; otherwise everything is folded anew.
    if (static_cast<int>(folded_.size()) != source_.rowCount()) {
        refold();
        return;
    }
    for (int row = first; row <= last; ++row) folded_[static_cast<std::size_t>(row)] = rules_.fold(row);
}

void LibraryList::relist() {
    scratch_.clear();
    const int total = static_cast<int>(folded_.size());
    for (int row = 0; row < total; ++row) {
        // An unset gate lets every row through, while fold has no such check and must be set.
        if (rules_.gate && !rules_.gate(row)) continue;
        if (!librarysearch::matches(folded_[static_cast<std::size_t>(row)], query_)) continue;
        scratch_.push_back(row);
    }
    if (scratch_ == rows_) return;
    const int before = count();
    beginResetModel();
    // The swap sits between the begin and end calls because count() and sourceRow() read rows_.
    rows_.swap(scratch_);
    endResetModel();
    if (count() != before) emit countChanged();
}

int LibraryList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant LibraryList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const int from = sourceRow(index.row());
    // Extra roles win over source roles of the same number, and roleNames resolves a clash the
    // same way. A page that names extra roles must also set extraRole.
    if (rules_.extraRoleNames.contains(role)) return rules_.extraRole(from, role);
    return source_.data(source_.index(from, 0), role);
}

QHash<int, QByteArray> LibraryList::roleNames() const {
    QHash<int, QByteArray> names = source_.roleNames();
    names.insert(rules_.extraRoleNames);
    return names;
}

}  // namespace tolvane::app
