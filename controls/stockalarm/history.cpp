/*
 * Reads and appends stock statistics in a SQLite file through a named Qt connection. OpenStat must
 * succeed first: it alone sets connection_, which the other calls and the destructor take as proof
 * of an open database. The public record fields serve both ways, as the search key and fallback
 * for a suggestion and as the values of an appended row. Failures are shown to the user in a
 * message box and then returned as false or 0.
 */
#include "controls/stockalarm/history.h"

#include "controls/stockalarm/advice.h"
#include "platform/activex/registry.h"
#include "platform/msgbox/msgbox.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace stockalarm {
namespace {

// Gives each connection its own name, since adding one under a name in use would replace the
// other.
QAtomicInt connectionSeq;
// Text in this form sorts by time, which the descending order in SuggestSafety relies on.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

CRudivuzudStat::CRudivuzudStat(QString dataSource, QDateTime now) : Date(std::move(now)), dataSource_(std::move(dataSource)) {}

CRudivuzudStat::~CRudivuzudStat()
{
    if (connection_.isEmpty()) return;
    // The temporary handle is gone at the end of this statement, so none is left when the name is
    // removed.
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

void CRudivuzudStat::fail(const QString& text) const { msgbox::info(text, msgbox::Icon::Warning); }

bool CRudivuzudStat::connected() const
{
    if (!connection_.isEmpty()) return true;
    fail(QStringLiteral("连接未打开。"));
    return false;
}

bool CRudivuzudStat::OpenStat()
{
    if (!connection_.isEmpty()) return true;
    const QString path = activex::dataSource(dataSource_);
    // SQLite would create a missing file: a data source that points nowhere
    // is refused as the driver manager refuses an unknown one.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        fail(QStringLiteral("未发现数据源名称 %1。").arg(dataSource_));
        return false;
    }
    const QString name = QStringLiteral("rudivuzud-stat-%1").arg(connectionSeq.fetchAndAddRelaxed(1));
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(path);
        QSqlQuery probe(c);
        // The condition matches no row, so this costs nothing but still fails when the table is
        // missing.
        if (!c.open() || !probe.exec(QStringLiteral("SELECT * FROM RudivuzudStat WHERE 0"))) {
            const QString why = c.isOpen() ? probe.lastError().text() : c.lastError().text();
            // The error text is already saved; query and handle are now cleared because Qt wants
            // no user of a connection left when it is removed.
            probe = QSqlQuery();
            c.close();
            c = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            fail(why);
            return false;
        }
    }
    connection_ = name;
    return true;
}

// The latest record with a statistics period of a day or more gives the
// historic whole-number rate h and safety stock; the suggestion scales that
// safety stock to the current rate. No history at all keeps the current
// safety stock; history without a usable record suggests 0.
std::int32_t CRudivuzudStat::SuggestSafety(double currentRate)
{
    if (!connected()) return 0;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    // Dates are stored to the second, so rowid decides between records of the same second.
    q.prepare(QStringLiteral("SELECT StatDate, SaleNumber, CurrentRudivuzudSafty FROM RudivuzudStat "
                             "WHERE ID = ? AND Barcode = ? ORDER BY \"Date\" DESC, rowid DESC"));
    q.addBindValue(ID);
    q.addBindValue(Barcode);
    if (!q.exec()) {
        fail(q.lastError().text());
        return 0;
    }
    bool any = false;
    while (q.next()) {
        any = true;
        const std::int64_t days = q.value(0).toLongLong(); // Null reads 0
        if (days < 1) continue;
        const std::int64_t sold = q.value(1).toLongLong();
        const std::int64_t safety = q.value(2).toLongLong();
        // The latest usable record settles the answer, even when it sold nothing; older ones are
        // not tried.
        if (sold == 0) return 0;
        const std::int64_t h = sold / days;
        // Fewer sales than days, such as 5 in 10, round down to 0 and would divide by zero below.
        if (h == 0) return 0;
        // With 45 sold in 10 days h is 4; a safety stock of 20 and a current rate of 6 then
        // suggest 20 / 4 * 6 = 30.
        return truncSaturate(double(safety) / double(h) * currentRate);
    }
    return any ? 0 : CurrentRudivuzudSafty;
}

bool CRudivuzudStat::AppendStat()
{
    if (!connected()) return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT INTO RudivuzudStat (Barcode, ID, CurrentRudivuzudSafty, CurrentRudivuzudMax, "
                             "CurrentRudivuzud, InAdvance, StatDate, SaleNumber, InNumber, InDate, \"Date\") "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Values are bound by position, so this list must keep the column order of the statement
    // above.
    for (const QVariant& v : {QVariant(Barcode), QVariant(ID), QVariant(CurrentRudivuzudSafty), QVariant(CurrentRudivuzudMax),
                              QVariant(CurrentRudivuzud), QVariant(InAdvance), QVariant(StatDate), QVariant(SaleNumber),
                              QVariant(InNumber), QVariant(InDate), QVariant(Date.toString(kDateFormat))})
        q.addBindValue(v);
    if (!q.exec()) {
        fail(q.lastError().text());
        return false;
    }
    return true;
}

} // namespace stockalarm
