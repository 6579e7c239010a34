#include "platform/db/query_model.h"

#include "platform/db/database.h"

#include <algorithm>
#include <stdexcept>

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
    // A row read through `from`'s subquery has no rowid of its own: the key
    // read back is Null, and every chunk after the first would be the first
    // again. Refused before anything changes.
    const QString key = rowKey.trimmed().toLower();
    if (key == u"rowid" || key == u"oid" || key == u"_rowid_")
        throw std::invalid_argument("QueryModel row key '" + rowKey.toStdString() +
                                    "': a rowid is not a column of the rows read; select it under a name of its own "
                                    "(SELECT rowid AS row_, ...) and give that name");
    setColumns(columns, captions, hidden);
    from_ = from;
    args_ = args;
    orderBy_ = orderBy;
    rowKey_ = rowKey;
    keyed_ = keyedOrder(orderBy, rowKey);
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
    lastKey_.clear();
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

// The terms of `orderBy` split at its top-level commas; none when the
// order does not end with the key, or says where Nulls go (the keyed form
// reads them where SQLite sorts them: first going up, last going down).
std::vector<QueryModel::OrderTerm> QueryModel::keyedOrder(const QString& orderBy, const QString& rowKey)
{
    if (rowKey.isEmpty()) return {};
    QStringList parts;
    int depth = 0, start = 0;
    QChar quote;
    for (int i = 0; i < orderBy.size(); ++i) {
        const QChar c = orderBy.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << orderBy.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << orderBy.mid(start);
    std::vector<OrderTerm> terms;
    for (const QString& part : parts) {
        OrderTerm t{part.simplified()};
        const QString upper = t.expression.toUpper();
        if (upper.contains(QStringLiteral("NULLS"))) return {};
        for (const auto& [word, descending] : {std::pair{QStringLiteral(" DESC"), true}, {QStringLiteral(" ASC"), false}})
            if (upper.endsWith(word)) {
                t.expression.chop(word.size());
                t.descending = descending;
                break;
            }
        if (t.expression.isEmpty()) return {};
        terms.push_back(t);
    }
    if (terms.back().expression != rowKey.trimmed()) return {};
    return terms;
}

// The rows after the last one read, in the order's terms: a row is after it
// where it ties on the terms before one and comes later on that one. A Null
// sorts before every value, so it comes later only going up.
QString QueryModel::after(const QVariantList& lastKey, QVariantList& args, const QStringList& names) const
{
    QStringList any, tied;
    QVariantList tiedArgs;
    for (std::size_t i = 0; i < keyed_.size(); ++i) {
        const QString& e = names.isEmpty() ? keyed_[i].expression : names.at(int(i));
        const QVariant& value = lastKey.at(int(i));
        QString later;
        if (value.isNull()) {
            if (!keyed_[i].descending) later = e + QStringLiteral(" IS NOT NULL");
        } else {
            later = keyed_[i].descending ? QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(e) : e + QStringLiteral(" > ?");
        }
        if (!later.isEmpty()) {
            any << QStringLiteral("(") + (tied + QStringList{later}).join(QStringLiteral(" AND ")) + QStringLiteral(")");
            args << tiedArgs;
            if (!value.isNull()) args << value;
        }
        tied << e + (value.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" IS ?"));
        if (!value.isNull()) tiedArgs << value;
    }
    return any.isEmpty() ? QStringLiteral("0") : any.join(QStringLiteral(" OR "));
}

// Reading after a row tests the order's values of every row of `from`
// against that row's; skipping rows sorts every row, keeping the chunk's
// and those above it. Near the top the test costs more than the short
// sort: on a million rows the skip is cheaper down to about row 8,000, and
// down to about a fifth of the rows where `from` gives its rows in the
// order's own order (every row tied on the sorted columns, or rows written
// in that order), as the sort then keeps the rows it took first and only
// compares the rest with its last.
// Past a fifth, reading after the row is the cheaper. Where the order is
// the key alone, the test is the sort's one comparison, and never dearer.
bool QueryModel::afterRowPays(int offset, const QVariantList& lastKey) const
{
    if (offset == 0 || lastKey.isEmpty()) return false;
    if (keyed_.size() == 1) return true;
    if (qint64(offset) * 128 < total_) return false;
    if (qint64(offset) * 5 >= total_) return true;
    return !comesInOrder(offset, lastKey);
}

// Whether the rows `from` gives, as stored, come in the order's own order
// down to the row read last: then most of the first rows it gives sort
// before that row, where in no order at all about offset / total of them
// would, and rows stored in runs of the order, each starting again, have
// the first run's start among them. A few thousand rows' order values are
// read, a hundredth of a chunk's cost.
bool QueryModel::comesInOrder(int offset, const QVariantList& lastKey) const
{
    const int first = std::min(offset, std::max(1024, total_ / 128));
    QStringList values, names;
    for (std::size_t i = 0; i < keyed_.size(); ++i) {
        names << QStringLiteral("v%1").arg(i);
        values << keyed_[i].expression + QStringLiteral(" AS ") + names.back();
    }
    QVariantList args;
    const QString later = after(lastKey, args, names);
    args << args_ << first;
    // A test that is Null (a Null value going up) counts as before, where
    // SQLite sorts a Null.
    const double before = db_.value(QStringLiteral("SELECT total(CASE WHEN %1 THEN 0 ELSE 1 END) FROM "
                                                   "(SELECT %2 FROM %3 LIMIT ?)")
                                        .arg(later, values.join(u','), from_),
                                    args)
                              .toDouble();
    return before * 2 >= first;
}

QueryModel::Chunk QueryModel::chunkQuery(int offset, const QVariantList& lastKey, Form form) const
{
    const QString order = orderBy_.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderBy_;
    // The order's values come after the fields, so that the next chunk can
    // be read after this one's last row whichever form reads this one.
    const bool valued = !keyed_.empty();
    const QString fields = (columns_ + hidden_ + (valued ? orderValues() : QStringList())).join(u',');
    const bool known = offset == 0 || !lastKey.isEmpty();
    const bool keyed = valued && known &&
                       (form == Form::AfterRow || (form == Form::Cheaper && afterRowPays(offset, lastKey)));
    Chunk c{QStringLiteral("SELECT %1 FROM %2%3 LIMIT ? OFFSET ?").arg(fields, from_, order), args_, keyed, valued};
    if (keyed) {
        QString where;
        QVariantList afterArgs;
        if (offset > 0) where = QStringLiteral(" WHERE ") + after(lastKey, afterArgs);
        if (keyed_.size() == 1) {
            c.sql = QStringLiteral("SELECT %1 FROM (SELECT * FROM %2)%3%4 LIMIT ?").arg(fields, from_, where, order);
        } else {
            c.sql = QStringLiteral("SELECT %1 FROM (SELECT * FROM %2) WHERE %3 IN (SELECT %3 FROM (SELECT * FROM %2)%4%5 "
                                   "LIMIT ?)%5")
                        .arg(fields, from_, rowKey_, where, order);
            c.args << args_;
        }
        c.args << afterArgs << kChunk;
        return c;
    }
    if (!rowKey_.isEmpty() && !orderBy_.isEmpty() && orderBy_.trimmed() != rowKey_) {
        // The chunk's keys in order, then their rows; `from` (its values
        // bound twice) may end in a WHERE of its own.
        c.sql = QStringLiteral("SELECT %1 FROM (SELECT * FROM %2) WHERE %3 IN (SELECT %3 FROM %2%4 LIMIT ? OFFSET ?)%4")
                    .arg(fields, from_, rowKey_, order);
        c.args << args_;
    }
    c.args << kChunk << offset;
    return c;
}

QStringList QueryModel::orderValues() const
{
    QStringList values;
    for (const OrderTerm& t : keyed_) values << t.expression;
    return values;
}

void QueryModel::fetchChunk()
{
    const Chunk c = chunkQuery(int(rows_.size()), lastKey_);
    auto chunk = db_.rows(c.sql, c.args);
    if (chunk.empty()) {
        total_ = int(rows_.size()); // the table shrank under us: stop asking
        return;
    }
    if (c.valued) {
        const int width = int(columns_.size() + hidden_.size());
        lastKey_ = chunk.back().mid(width);
        for (auto& row : chunk) row.resize(width);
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
