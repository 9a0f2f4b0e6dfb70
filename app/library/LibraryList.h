#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <functional>
#include <vector>

#include "app/modelbase/RecordListModel.h"

namespace tolvane::app {

// One list of the library page: the rows of a source list model that pass the page's filter gate and match
// the search, in the source's order. Each row shows its source row's roles and the extra roles the page adds.
// The searched fields are folded once per change of the source; a new query only scans the folded texts.
class LibraryList : public RecordListModelBase {
    Q_OBJECT

public:
    struct Rules {
        // The searched fields of one source row, folded (librarysearch::foldFields).
        std::function<QString(int sourceRow)> fold{};
        // Whether a source row may be listed at all under the current filter; none: every row may.
        std::function<bool(int sourceRow)> gate{};
        // Roles of the page beside the source's, read per source row.
        QHash<int, QByteArray> extraRoleNames{};
        std::function<QVariant(int sourceRow, int role)> extraRole{};
    };

    LibraryList(QAbstractItemModel& source, Rules rules, QObject* parent = nullptr);

    // Lists the rows matching this query (normalised: librarysearch::normalisedQuery).
    void setQuery(const QString& normalisedQuery);
    // The gate's answers changed: lists the rows anew.
    void refilter();
    // The extra roles' inputs changed: every row's roles are announced anew.
    void extraRolesChanged(const QList<int>& roles);

    int sourceRow(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    int count() const override { return static_cast<int>(rows_.size()); }
    // The folded fields of every source row; their size is the index's memory.
    const std::vector<QString>& foldedFields() const { return folded_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void refold();
    void refoldRows(int first, int last);
    // Lists the matching rows: computed into the scratch list, whose memory is kept, so a keystroke allocates
    // nothing here.
    void relist();

    QAbstractItemModel& source_;
    Rules rules_;
    QString query_;
    std::vector<QString> folded_;
    std::vector<int> rows_;
    std::vector<int> scratch_;
};

}  // namespace tolvane::app
