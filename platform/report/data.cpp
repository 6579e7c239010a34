#include "platform/report/data.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/report/errors.h"
#include "platform/report/numformat.h"

#include <QSqlRecord>

namespace report {

namespace {

[[noreturn]] void fail(const QString& why)
{
    throw ReportError(Error::DataFailed, QStringLiteral("报表数据读不出：%1").arg(why));
}

QString quoteName(const QString& n) { return u'"' + n + u'"'; }

// The table's own spelling of each wanted column, quoted for a statement.
// The template allows plain names only; here they must also exist.
class TableColumns {
public:
    TableColumns(db::Database& d, const QString& table) : table_(table)
    {
        if (!d.tableExists(table)) fail(QStringLiteral("数据库 %1 里没有表 %2").arg(d.path(), table));
        columns_ = d.columns(table);
    }
    QString operator()(const QString& column) const
    {
        for (const QString& c : columns_)
            if (c.compare(column, Qt::CaseInsensitive) == 0) return quoteName(c);
        fail(QStringLiteral("表 %1 里没有列 %2").arg(table_, column));
    }

private:
    QString table_;
    QStringList columns_;
};

double number(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toDouble();
    return v.toDouble();
}

// The printed columns of every body row, and the sums the totals ask for
// (in the order the sum items appear).
std::vector<QVariantList> readBody(db::Database& data, const Template& t, std::vector<double>* sums)
{
    const TableColumns body(data, t.bodyTable);
    QStringList select;
    for (const Column& c : t.columns) select << body(c.column);
    // A sum may name a column the table does not print.
    QStringList summed;
    for (const ItemRow& r : t.totalRows)
        for (const Item& i : r)
            if (i.kind == Item::Kind::Sum) summed << body(i.column);
    QStringList order;
    for (const OrderKey& k : t.order) order << body(k.column) + (k.descending ? QStringLiteral(" DESC") : QString());
    // Without an order the rows come as written: the prints insert them sorted.
    if (order.isEmpty()) order << QStringLiteral("rowid");

    std::vector<QVariantList> rows = data.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                                   .arg((select + summed).join(u','), quoteName(t.bodyTable),
                                                        order.join(u',')));
    sums->assign(size_t(summed.size()), 0.0);
    const qsizetype shown = select.size();
    for (QVariantList& r : rows) {
        for (qsizetype i = 0; i < summed.size(); ++i) (*sums)[size_t(i)] += number(r[shown + i]);
        r.erase(r.begin() + shown, r.end());
    }
    return rows;
}

// The columns of the head row that the items print; empty when there is no row.
QSqlRecord readHead(db::Database& data, const Template& t)
{
    const TableColumns head(data, t.headTable);
    QStringList cols;
    for (const auto* itemRows : {&t.headRows, &t.totalRows})
        for (const ItemRow& r : *itemRows)
            for (const Item& i : r)
                if (i.kind == Item::Kind::Head) cols << head(i.column);
    if (!t.nameColumn.isEmpty()) cols << head(t.nameColumn);
    cols.removeDuplicates();
    const auto rec = data.first(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1").arg(cols.join(u','), quoteName(t.headTable)));
    return rec ? *rec : QSqlRecord();
}

std::vector<QStringList> itemTexts(const std::vector<ItemRow>& itemRows, const QSqlRecord& head,
                                   const std::vector<double>& sums, size_t bodyRows)
{
    std::vector<QStringList> out;
    size_t sumIndex = 0;
    for (const ItemRow& r : itemRows) {
        QStringList line;
        for (const Item& i : r) {
            QVariant v;
            if (i.kind == Item::Kind::Head) v = head.isEmpty() ? QVariant() : head.value(i.column);
            else if (i.kind == Item::Kind::Sum) v = sums[sumIndex++];
            else v = qlonglong(bodyRows);
            line << itemText(i, formatValue(v, i.format));
        }
        out.push_back(line);
    }
    return out;
}

} // namespace

QString itemText(const Item& item, const QString& value) { return item.caption + value; }

ReportData readData(db::Database& data, const Template& t)
{
    ReportData out;
    try {
        std::vector<double> sums;
        out.body = readBody(data, t, &sums);
        const QSqlRecord head = t.readsHead() ? readHead(data, t) : QSqlRecord();
        // Sum items stand in the totals only, so only the totals use the sums.
        out.headRows = itemTexts(t.headRows, head, {}, out.body.size());
        out.totalRows = itemTexts(t.totalRows, head, sums, out.body.size());
        if (!t.nameColumn.isEmpty() && !head.isEmpty()) out.name = head.value(t.nameColumn).toString().trimmed();
    } catch (const db::DbError& e) {
        throw ReportError(Error::DataFailed, db::failureLogged(kDataUnread, e), e.message());
    }
    return out;
}

} // namespace report
