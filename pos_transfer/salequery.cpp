#include "pos_transfer/salequery.h"

#include "pos_transfer/recordwriter.h"

#include <QAtomicInt>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace pos {

namespace {

// The grid's columns, read from `Sale` under the name `table`.
QString saleColumns(const QString& table)
{
    QStringList out;
    for (const char* c : {"Shop", "nID", "Barcode", "Name", "Price", "Number", "Discount", "\"Sum\"", "\"Date\""})
        out << table + u'.' + QLatin1String(c);
    return out.join(QStringLiteral(", "));
}

// One read-only connection for the life of one query.
class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(const QString& path)
        : name_(QStringLiteral("salequery-%1").arg(counter().fetchAndAddRelaxed(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        open_ = !path.isEmpty() && db.open() && db.tables().contains(QStringLiteral("Sale"));
        if (!open_) error_ = path.isEmpty() ? QStringLiteral("no product database") : db.lastError().text();
    }
    ~ReadOnlyConnection() { QSqlDatabase::removeDatabase(name_); }
    bool isOpen() const { return open_; }
    const QString& error() const { return error_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    static QAtomicInt& counter()
    {
        static QAtomicInt n;
        return n;
    }
    QString name_;
    QString error_;
    bool open_ = false;
};

struct Where {
    QStringList terms;
    QVariantList args;
    void add(const QString& term, const QVariant& value)
    {
        terms << term;
        args << value;
    }
    QString sql() const { return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")); }
};

bool ticked(const std::optional<QString>& box) { return box && !box->isEmpty(); }

// The barcode, name, shop and day conditions; false when the day is no date.
bool saleConditions(const SaleCriteria& c, bool withShop, Where& w, QString* error)
{
    if (ticked(c.barcode)) w.add(QStringLiteral("s.Barcode = ?"), *c.barcode);
    if (ticked(c.name)) w.add(QStringLiteral("s.Name = ?"), *c.name);
    if (withShop && ticked(c.shop)) w.add(QStringLiteral("s.Shop = ?"), *c.shop);
    if (ticked(c.date)) {
        const QVariant day = saleDateTime(*c.date);
        if (!day.isValid()) {
            *error = QStringLiteral("\"%1\"不是日期!").arg(*c.date);
            return false;
        }
        // The whole day, also the lines stored with a time of day.
        const QDate d = QDate::fromString(day.toString().left(10), Qt::ISODate);
        w.add(QStringLiteral("s.\"Date\" >= ?"), d.toString(Qt::ISODate));
        w.add(QStringLiteral("s.\"Date\" < ?"), d.addDays(1).toString(Qt::ISODate));
    }
    return true;
}

SaleQueryResult run(const QString& dbPath, const QString& sql, const QVariantList& args)
{
    SaleQueryResult r;
    ReadOnlyConnection conn(dbPath);
    if (!conn.isOpen()) {
        r.status = SaleQueryResult::Status::CannotOpen;
        r.error = conn.error();
        return r;
    }
    {
        QSqlQuery q(conn.db());
        q.setForwardOnly(true);
        // prepare() refuses a text holding a second statement.
        if (!q.prepare(sql)) {
            r.status = SaleQueryResult::Status::Rejected;
            r.error = q.lastError().text();
            return r;
        }
        for (const QVariant& a : args) q.addBindValue(a);
        if (!q.exec()) {
            r.status = SaleQueryResult::Status::Rejected;
            r.error = q.lastError().text();
            return r;
        }
        while (q.next()) {
            GridRow row;
            for (int i = 0; i < 8; ++i) row.append(q.value(i).toString());
            row.append(gridDate(q.value(8).toString()));
            r.rows.push_back(std::move(row));
        }
    }
    return r;
}

} // namespace

void GridRow::append(QStringView column)
{
    text_ += column;
    bounds_[filled_ + 1] = int(text_.size());
    ++filled_;
}

QString gridDate(const QString& stored)
{
    // Read by hand: a date parser per row cost the grid a third of its time.
    auto digits = [&](int from, int n) {
        for (int i = from; i < from + n; ++i)
            if (!stored[i].isDigit()) return false;
        return true;
    };
    if (stored.size() < 10 || stored[4] != u'-' || stored[7] != u'-' || !digits(0, 4) || !digits(5, 2) || !digits(8, 2))
        return stored;
    QString out = stored.left(4);
    out += u'/';
    if (stored[5] != u'0') out += stored[5];
    out += stored[6];
    out += u'/';
    if (stored[8] != u'0') out += stored[8];
    out += stored[9];
    return out;
}

SaleQueryResult querySales(const QString& dbPath, const SaleCriteria& c)
{
    Where w;
    SaleQueryResult refused;
    if (!saleConditions(c, true, w, &refused.error)) {
        refused.status = SaleQueryResult::Status::Rejected;
        return refused;
    }
    return run(dbPath, QStringLiteral("SELECT %1 FROM Sale s%2 ORDER BY s.ID").arg(saleColumns(QStringLiteral("s")), w.sql()), w.args);
}

SaleQueryResult queryVipSales(const QString& dbPath, const SaleCriteria& c)
{
    Where w;
    // In this table a ticked box counts even when its text is empty.
    if (c.cardNo) w.add(QStringLiteral("v.CardNo = ?"), *c.cardNo);
    if (c.shop) w.add(QStringLiteral("v.Zh_No = ?"), *c.shop);
    SaleQueryResult refused;
    if (!saleConditions(c, false, w, &refused.error)) {
        refused.status = SaleQueryResult::Status::Rejected;
        return refused;
    }
    // The VIP sale names its sale by number as text: matched by value.
    return run(dbPath,
               QStringLiteral("SELECT %1 FROM Sale_VIP v JOIN Sale s ON s.nID = CAST(v.ID AS INTEGER) "
                              "AND s.Shop = v.Zh_No AND trim(v.ID) <> ''%2 ORDER BY v.\"No\", s.ID")
                   .arg(saleColumns(QStringLiteral("s")), w.sql()),
               w.args);
}

SaleQueryResult customSaleQuery(const QString& dbPath, const QString& condition)
{
    // As typed, after "Select * From Sale Where", as the dialog shows it.
    return run(dbPath, QStringLiteral("SELECT %1 FROM Sale WHERE %2").arg(saleColumns(QStringLiteral("Sale")), condition), {});
}

} // namespace pos
