#include "stock/barcode_history.h"

#include "platform/db/database.h"

namespace stock {

namespace {

// Which rows of a source table (aliased x) a trace takes, and the key its
// rows are grouped by: a list entry, or '' for one group of everything.
struct Selection {
    QString join;  // joined to x, may be empty
    QString where; // over x's columns with ? placeholders
    QVariantList args;
    QString key;     // the group key expression
    bool grouped;    // GROUP BY key (false: one group over all rows)
};

// The rows of one source table under the selection, as a FROM clause;
// the selection's values are appended to `args` in the order used.
QString from(const QString& table, const Selection& s, QVariantList& args, const QString& lookup = QString())
{
    args += s.args;
    return QStringLiteral("FROM %1 x %2 %3 WHERE %4").arg(table, s.join, lookup, s.where);
}

QString groupBy(const Selection& s)
{
    return s.grouped ? QStringLiteral(" GROUP BY ") + s.key : QString();
}

// A sum of amount1 per key over one table, for the history row.
QString sumPerKey(const QString& table, const Selection& s, QVariantList& args)
{
    return QStringLiteral("(SELECT %1 AS k, COALESCE(SUM(x.amount1), 0) AS s %2%3)")
        .arg(s.key, from(table, s, args), groupBy(s));
}

// One history row per key that has a purchase line; the purchase figure
// counts only lines whose head (no1 read as a number) is posted "是".
void writeHistoryRows(db::Database& main, const Selection& s)
{
    QVariantList args;
    QString sql = QStringLiteral(
        "INSERT INTO history_query (barcode, inputamt, companykc, zhuanguikc, salerkc, zgsale, salersale, worksale) "
        "SELECT p.k, p.s, COALESCE(k.s, 0), COALESCE(z.s, 0), COALESCE(s.s, 0), COALESCE(zs.s, 0), "
        "COALESCE(ss.s, 0), COALESCE(w.s, 0) FROM ");
    sql += QStringLiteral("(SELECT %1 AS k, COALESCE(SUM(CASE WHEN h.flag = '是' THEN x.amount1 END), 0) AS s "
                          "%2%3 HAVING COUNT(*) > 0) p")
               .arg(s.key,
                    from(QStringLiteral("cycg_input"), s, args,
                         QStringLiteral("LEFT JOIN cycg_head h ON h.no1 = CAST(trim(x.no1) AS INTEGER)")),
                    groupBy(s));
    const std::pair<const char*, const char*> sums[] = {{"company_kc_body", "k"},   {"zhuangui_kc_body", "z"},
                                                        {"saler_kc_body", "s"},     {"zhuangui_body_sale", "zs"},
                                                        {"saler_body_sale", "ss"},  {"work_body_kc", "w"}};
    for (const auto& [table, alias] : sums)
        sql += QStringLiteral(" LEFT JOIN %1 %2 ON %2.k = p.k")
                   .arg(sumPerKey(QString::fromLatin1(table), s, args), QString::fromLatin1(alias));
    main.run(sql, args);
}

// One row per party and key: its stock and its sales lines added up.
void writePartyRows(db::Database& main, const Selection& s, const QString& idColumn, const QString& stockTable,
                    const QString& salesTable)
{
    QVariantList args;
    const QString stock = QStringLiteral("SELECT x.idname AS id, %1 AS k, x.amount1 AS kc, 0 AS sale %2")
                              .arg(s.key, from(stockTable, s, args));
    const QString sales = QStringLiteral("SELECT x.idname, %1, 0, x.amount1 %2").arg(s.key, from(salesTable, s, args));
    main.run(QStringLiteral("INSERT INTO zhuangui_kc_sale (%1, barcode, kc, sale) "
                            "SELECT id, k, COALESCE(SUM(kc), 0), COALESCE(SUM(sale), 0) "
                            "FROM (%2 UNION ALL %3) u GROUP BY id, k")
                 .arg(idColumn, stock, sales),
             args);
}

void traceSelection(db::Database& main, const Selection& s)
{
    writeHistoryRows(main, s);
    writePartyRows(main, s, QStringLiteral("zhuangui_id"), QStringLiteral("zhuangui_kc_body"),
                   QStringLiteral("zhuangui_body_sale"));
    writePartyRows(main, s, QStringLiteral("saler_id"), QStringLiteral("saler_kc_body"),
                   QStringLiteral("saler_body_sale"));
}

// Each party row gets its name from its own master table, by the id read as
// a number; a party no longer there gets an empty name.
void vFillTraceNames(db::Database& main)
{
    for (const auto& [id, base] : {std::pair{"zhuangui_id", "zhuangui_base"}, std::pair{"saler_id", "saler_base"}})
        main.run(QStringLiteral("UPDATE zhuangui_kc_sale SET name = COALESCE((SELECT b.name FROM %2 b "
                                "WHERE b.%1 = CAST(trim(zhuangui_kc_sale.%1) AS INTEGER)), '') "
                                "WHERE trim(COALESCE(%1, '')) <> ''")
                     .arg(QLatin1String(id), QLatin1String(base)));
}

void emptyTraceTables(db::Database& main)
{
    main.run(QStringLiteral("DELETE FROM history_query"));
    main.run(QStringLiteral("DELETE FROM zhuangui_kc_sale"));
}

Selection everything(const QString& where, const QVariantList& args)
{
    return Selection{QString(), where, args, QStringLiteral("''"), false};
}

} // namespace

void clearTraceTables(db::Database& main)
{
    db::Transaction tx(main);
    emptyTraceTables(main);
    tx.commit();
}

void traceBarcodes(db::Database& main, const QStringList& entries)
{
    db::Transaction tx(main);
    emptyTraceTables(main);
    // The barcodes of the list as one joined table, so each source is read
    // once for the whole list through its barcode index.
    main.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS trace_list (b TEXT)"));
    main.run(QStringLiteral("DELETE FROM temp.trace_list"));
    bool blank = false;
    for (const QString& e : entries) {
        const QString b = e.trimmed();
        if (b.isEmpty())
            blank = true;
        else
            main.run(QStringLiteral("INSERT INTO temp.trace_list (b) VALUES (?)"), {b});
    }
    traceSelection(main, Selection{QStringLiteral("JOIN temp.trace_list l ON x.barcode = l.b"), QStringLiteral("0=0"),
                                   {}, QStringLiteral("l.b"), true});
    if (blank) traceSelection(main, everything(QStringLiteral("0=0"), {}));
    main.run(QStringLiteral("DELETE FROM temp.trace_list"));
    vFillTraceNames(main);
    tx.commit();
}

void traceSegments(db::Database& main, const SegmentCriteria& c)
{
    QStringList terms;
    QVariantList args;
    const std::pair<const char*, QString> boxes[] = {
        {"barcode", c.barcode}, {"m_sehao", c.sehao}, {"m_chima", c.chima}, {"m_huohao", c.huohao}};
    for (const auto& [column, text] : boxes) {
        const QString t = text.trimmed();
        if (t.isEmpty()) {
            terms << QStringLiteral("0=0");
        } else {
            terms << QStringLiteral("x.%1 = ?").arg(QLatin1String(column));
            args << t;
        }
    }
    db::Transaction tx(main);
    emptyTraceTables(main);
    traceSelection(main, everything(terms.join(QStringLiteral(" and ")), args));
    vFillTraceNames(main);
    tx.commit();
}

} // namespace stock
