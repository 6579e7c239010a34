/*
 * Turns the criteria boxes into one parameterised WHERE clause and copies the matching stock or
 * archive rows into the side's statistics table. That table is the shared state: totals and the
 * print read it, not the source tables, so both reflect the last run that was committed. A run
 * replaces its contents inside one transaction. The print header is built from criteria
 * separately, so the caller must pass the criteria of the run whose rows are printed.
 */
#include "stock/stock_window_run.h"

#include "documents/combined_query.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/report/feed.h"
#include "shell/formats.h"

namespace stock {

namespace {

// Terms and args grow in step: the n-th ? in the joined terms takes the n-th arg, so a term and
// its value must be added together.
struct Where {
    QStringList terms;
    QVariantList args;
    void equal(const QString& column, const QString& text)
    {
        // An empty box sets no condition, rather than asking for rows whose column is empty.
        if (text.isEmpty()) return;
        terms << column + QStringLiteral(" = ?");
        args << text;
    }
};

} // namespace

// Both arguments are kept by reference and must outlive this object.
StockRun::StockRun(db::Database& main, const StockFormMember& member) : main_(main), m_(member) {}

QString StockRun::badThreshold() { return QStringLiteral("报警值必须是数字！"); }

void StockRun::clear() { main_.run(QStringLiteral("DELETE FROM %1").arg(m_.side().statistics)); }

RunOutcome StockRun::run(const StockCriteria& c)
{
    const Side& s = m_.side();
    const QString threshold = c.threshold.trimmed();
    bool numeric = true;
    // An empty threshold leaves numeric true, and its 0 is never bound. "abc" turns numeric false,
    // which refuses a stock run before anything is cleared; an archive run ignores the box.
    const double limit = threshold.isEmpty() ? 0 : threshold.toDouble(&numeric);
    if (m_.source == Source::Stock && !numeric) return {RunOutcome::Status::Refused, badThreshold()};

    Where w;
    if (s.party && !c.party.trimmed().isEmpty()) {
        // A name that no party bears selects nothing, not the rows without a party.
        const QString id = partyIdByName(main_, *s.party, c.party);
        if (id.isEmpty())
            w.terms << QStringLiteral("0 = 1");
        else
            w.equal(QStringLiteral("idname"), id);
    }
    w.equal(QStringLiteral("m_type"), c.style.trimmed());
    w.equal(QStringLiteral("m_huohao"), c.name.trimmed());
    w.equal(QStringLiteral("m_sehao"), c.colour.trimmed());
    if (m_.source == Source::Stock) {
        // Zero and NULL quantities drop out here, while negative ones stay: a threshold of 5
        // selects 5 and -2, but not 0 or 6.
        w.terms << QStringLiteral("amount1 <> 0");
        if (!threshold.isEmpty()) {
            w.terms << QStringLiteral("amount1 <= ?");
            w.args << limit;
        }
    }
    w.equal(QStringLiteral("m_chima"), c.size.trimmed());
    if (const QString b = c.barcode.trimmed(); !b.isEmpty()) {
        if (m_.barcodePrefix) {
            w.terms << QStringLiteral("barcode LIKE ? ESCAPE '\\'");
            // The typed text is escaped first, so that the % added after it is the wildcard.
            w.args << documents::escapeLike(b) + u'%';
        } else {
            w.equal(QStringLiteral("barcode"), b);
        }
    }
    if (m_.source == Source::Archive) {
        if (c.from.isValid()) {
            // Both ends are inclusive, and a start later than the end matches nothing.
            w.terms << QStringLiteral("rkdate >= ?");
            w.args << isoDate(c.from);
        }
        if (c.to.isValid()) {
            w.terms << QStringLiteral("rkdate <= ?");
            w.args << isoDate(c.to);
        }
    }
    const QString table = m_.source == Source::Stock ? s.stock : s.archive;
    const QStringList& from = m_.source == Source::Stock ? s.stockColumns : s.archiveColumns;
    // The target columns and the selected expressions pair up by position, so whatever is added to
    // one list needs its partner in the other.
    QStringList cols = from, values = from;
    if (s.party) {
        cols << s.stamp;
        values << sqlPartyName(*s.party, QStringLiteral("idname"));
    }
    const QString where = w.terms.isEmpty() ? QStringLiteral("1 = 1") : w.terms.join(QStringLiteral(" AND "));

    try {
        db::Transaction t(main_, db::Transaction::Lock::Read);
        // Clearing within the transaction means a failed copy leaves the previous statistics rows
        // in place.
        clear();
        if (!m_.copyWithoutRows
            && main_.value(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table, where), w.args).isNull()) {
            // Committed so that the clearing lasts: a search without a match ends with an empty
            // table, not the earlier rows. With copyWithoutRows set this probe is skipped, and
            // even an empty copy reports copied as true.
            t.commit();
            return {RunOutcome::Status::Done, {}, false};
        }
        main_.run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5")
                      .arg(s.statistics, cols.join(u','), values.join(u','), table, where),
                  w.args);
        t.commit();
    } catch (const db::DbError& e) {
        return {RunOutcome::Status::Failed, db::failureLogged(QStringLiteral("统计出错。"), e)};
    }
    return {RunOutcome::Status::Done, {}, true};
}

StockTotals StockRun::totals()
{
    // An aggregate without GROUP BY yields one row even from an empty table, which is why the
    // result is read unchecked; COALESCE turns the NULL sums into 0.
    const auto r = main_.first(QStringLiteral("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(%2), 0), COUNT(*) FROM %3")
                                   .arg(sqlNumVal(QStringLiteral("amount1")), sqlNumVal(QStringLiteral("summoneny")),
                                        m_.side().statistics));
    return {r->value(0).toDouble(), r->value(1).toDouble(), r->value(2).toLongLong()};
}

PrintHeader StockRun::header(const StockCriteria& c) const
{
    const Side& s = m_.side();
    // Filled by position, so the order must follow the member order of PrintHeader.
    PrintHeader h{c.barcode.trimmed(), c.name.trimmed(), c.style.trimmed(), c.colour.trimmed(), c.size.trimmed(),
                  c.threshold.trimmed()};
    if (s.party && !c.party.trimmed().isEmpty()) h.partyLine = s.party->telOut + c.party.trimmed();
    if (m_.source == Source::Archive) {
        h.from = c.from.isValid() ? isoDate(c.from) : QString();
        h.to = c.to.isValid() ? isoDate(c.to) : QString();
    }
    return h;
}

bool StockRun::feedPrint(const PrintHeader& h, const QString& quantityText, const QString& moneyText)
{
    const QString stats = m_.side().statistics;
    // Checked before the feed, so an empty statistics table leaves the report tables as they were.
    if (main_.value(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(stats)).isNull()) return false;
    // The stock list prints style and threshold in Tel_in/Fax_in; the
    // opening-stock query its range of days.
    const bool archive = m_.source == Source::Archive;
    const QString blank = QStringLiteral(""); // stored as '', where a null text would be NULL
    report::feedPrint(main_, {stats, {}, {}},
                      {{QStringLiteral("table1"), blank},
                       {QStringLiteral("Company_in"), h.colour},
                       {QStringLiteral("Tel_in"), archive ? h.from : h.style},
                       {QStringLiteral("Fax_in"), archive ? h.to : h.threshold},
                       {QStringLiteral("Address_in"), h.size},
                       {QStringLiteral("Company_out"), h.name},
                       {QStringLiteral("Tel_out"), h.partyLine},
                       {QStringLiteral("fax_out"), h.barcode},
                       {QStringLiteral("address_out"), blank},
                       {QStringLiteral("backdate"), blank},
                       {QStringLiteral("backto"), blank},
                       {QStringLiteral("Num"), quantityText},
                       {QStringLiteral("Moneny"), moneyText}});
    return true;
}

} // namespace stock
