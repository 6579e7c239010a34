#include "platform/report/data.h"

#include "platform/db/database.h"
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

// The table's own spelling of each wanted column; the names were checked to
// be plain names when the template was parsed.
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
            if (c.compare(column, Qt::CaseInsensitive) == 0) return c;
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

} // namespace

QString itemText(const Item& item, const QString& value) { return item.caption + value; }

ReportData readData(db::Database& data, const Template& t)
{
    ReportData out;
    try {
        const TableColumns body(data, t.bodyTable);
        QStringList select;
        for (const Column& c : t.columns) select << quoteName(body(c.column));
        // Sums may name body columns the table does not print.
        QStringList sumColumns;
        for (const ItemRow& r : t.totalRows)
            for (const Item& i : r)
                if (i.kind == Item::Kind::Sum) sumColumns << quoteName(body(i.column));
        QStringList order;
        for (const OrderKey& k : t.order)
            order << quoteName(body(k.column)) + (k.descending ? QStringLiteral(" DESC") : QString());
        // Without an order the rows come as they were written: the prints
        // insert them already sorted.
        if (order.isEmpty()) order << QStringLiteral("rowid");

        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg((select + sumColumns).join(u','), quoteName(t.bodyTable), order.join(u','));
        std::vector<QVariantList> rows = data.rows(sql);

        std::vector<double> sums(sumColumns.size(), 0.0);
        const qsizetype shown = select.size();
        for (QVariantList& r : rows) {
            for (qsizetype i = 0; i < sumColumns.size(); ++i) sums[i] += number(r[shown + i]);
            r.erase(r.begin() + shown, r.end());
        }
        out.body = std::move(rows);

        QSqlRecord head;
        if (t.readsHead()) {
            const TableColumns hc(data, t.headTable);
            QStringList cols;
            auto collect = [&](const std::vector<ItemRow>& itemRows) {
                for (const ItemRow& r : itemRows)
                    for (const Item& i : r)
                        if (i.kind == Item::Kind::Head) cols << quoteName(hc(i.column));
            };
            collect(t.headRows);
            collect(t.totalRows);
            cols.removeDuplicates();
            const auto rec = data.first(
                QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1").arg(cols.join(u','), quoteName(t.headTable)));
            if (rec) head = *rec; // no head row prints blank values
        }

        auto texts = [&](const std::vector<ItemRow>& itemRows, std::vector<QStringList>& into) {
            qsizetype sumIndex = 0;
            for (const ItemRow& r : itemRows) {
                QStringList line;
                for (const Item& i : r) {
                    QVariant v;
                    if (i.kind == Item::Kind::Head) v = head.isEmpty() ? QVariant() : head.value(i.column);
                    else if (i.kind == Item::Kind::Sum) v = sums[sumIndex++];
                    else v = qlonglong(out.body.size());
                    line << itemText(i, formatValue(v, i.format));
                }
                into.push_back(line);
            }
        };
        texts(t.headRows, out.headRows);
        texts(t.totalRows, out.totalRows);
    } catch (const db::DbError& e) {
        fail(e.message());
    }
    return out;
}

} // namespace report
