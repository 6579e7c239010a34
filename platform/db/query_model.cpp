#include "platform/db/query_model.h"

#include "platform/db/database.h"

namespace db {

QueryModel::QueryModel(Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

void QueryModel::setColumns(const QStringList& columns, const QStringList& captions, const QStringList& hidden)
{
    if (columns == columns_ && hidden == hidden_) return;
    beginResetModel();
    columns_ = columns;
    captions_ = captions;
    hidden_ = hidden;
    rows_.clear();
    total_ = 0;
    endResetModel();
}

void QueryModel::setQuery(const QStringList& columns, const QStringList& captions, const QString& from,
                          const QVariantList& args, const QString& orderBy, const QStringList& hidden,
                          const QString& rowKey)
{
    setColumns(columns, captions, hidden);
    from_ = from;
    args_ = args;
    orderBy_ = orderBy;
    rowKey_ = rowKey;
    refresh();
}

void QueryModel::setRows(const QStringList& columns, const QStringList& captions, std::vector<QVariantList> rows,
                         const QStringList& hidden)
{
    setColumns(columns, captions, hidden);
    clear();
    if (rows.empty()) return;
    beginInsertRows({}, 0, int(rows.size()) - 1);
    rows_ = std::move(rows);
    total_ = int(rows_.size());
    endInsertRows();
}

void QueryModel::dropRows()
{
    if (rows_.empty()) return;
    beginRemoveRows({}, 0, int(rows_.size()) - 1);
    rows_.clear();
    endRemoveRows();
}

void QueryModel::refresh()
{
    dropRows();
    total_ = from_.isEmpty() ? 0 : db_.value(QStringLiteral("SELECT count(*) FROM %1").arg(from_), args_).toInt();
    if (total_ > 0) fetchMore();
}

void QueryModel::clear()
{
    dropRows();
    total_ = 0;
    from_.clear();
}

void QueryModel::fetchChunk()
{
    const QString fields = (columns_ + hidden_).join(u',');
    const QString order = orderBy_.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderBy_;
    QString sql = QStringLiteral("SELECT %1 FROM %2%3 LIMIT ? OFFSET ?").arg(fields, from_, order);
    QVariantList args = args_;
    if (!rowKey_.isEmpty() && !orderBy_.isEmpty() && orderBy_.trimmed() != rowKey_) {
        // The chunk's keys in order, then their rows; `from` (its values
        // bound twice) may end in a WHERE of its own.
        sql = QStringLiteral("SELECT %1 FROM (SELECT * FROM %2) WHERE %3 IN (SELECT %3 FROM %2%4 LIMIT ? OFFSET ?)%4")
                  .arg(fields, from_, rowKey_, order);
        args << args_;
    }
    args << kChunk << int(rows_.size());
    auto chunk = db_.rows(sql, args);
    if (chunk.empty()) {
        total_ = int(rows_.size()); // the table shrank under us: stop asking
        return;
    }
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(chunk.size()) - 1);
    for (auto& row : chunk) rows_.push_back(std::move(row));
    endInsertRows();
}

QVariant QueryModel::raw(int row, const QString& field) const
{
    if (row < 0 || row >= int(rows_.size())) return {};
    const int c = (columns_ + hidden_).indexOf(field);
    return c < 0 ? QVariant() : rows_[size_t(row)].value(c);
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= columns_.size()) return {};
    const QVariant& value = rows_[size_t(index.row())].at(index.column());
    if (role == Qt::EditRole) return value;
    if (formatter_) return formatter_(index.column(), value, role);
    return role == Qt::DisplayRole ? QVariant(value.toString()) : QVariant();
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < captions_.size()) {
        if (role == Qt::DisplayRole) return captions_.at(section);
        if (role == Qt::TextAlignmentRole && formatter_) return formatter_(section, QVariant(), role);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool QueryModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= captions_.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    captions_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && int(rows_.size()) < total_;
}

void QueryModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent)) fetchChunk();
}

} // namespace db
