#include "documents/combined_query.h"

#include "platform/db/database.h"
#include "shell/formats.h"

namespace documents {

QueryCriteria QueryCriteria::trimmed() const
{
    return {number.trimmed(), barcode.trimmed(), colour.trimmed(), name.trimmed(), from.trimmed(),
            to.trimmed(),     posted.trimmed(),  party.trimmed(),  size.trimmed()};
}

QString escapeLike(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

CombinedQueryService::CombinedQueryService(db::Database& main, const QueryKind& kind) : main_(main), kind_(kind) {}

void CombinedQueryService::clearWorkTable() { main_.run(QStringLiteral("DELETE FROM %1").arg(kind_.workTable)); }

QString partyConditionByName(db::Database& main, const QString& table, const QString& key, const QString& text)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(key, table);
    QVariantList args;
    if (!text.isEmpty()) {
        sql += QStringLiteral(" WHERE name LIKE ? ESCAPE '\\'");
        args << QStringLiteral("%") + escapeLike(text) + QStringLiteral("%");
    }
    const auto rows = main.rows(sql + QStringLiteral(" ORDER BY name LIMIT 2"), args);
    if (rows.empty()) return QStringLiteral("-2");
    if (rows.size() == 1) return rows.front().at(0).toString();
    return {};
}

QString CombinedQueryService::partyCondition(const QString& text)
{
    return partyConditionByName(main_, kind_.partyTable, kind_.partyKey, text);
}

QString CombinedQueryService::vGetPartyName(const QString& id)
{
    bool ok = false;
    const double n = id.trimmed().toDouble(&ok);
    if (!ok) return {};
    const QString name =
        main_.value(QStringLiteral("SELECT name FROM %1 WHERE %2 = ?").arg(kind_.partyTable, kind_.partyKey), {n})
            .toString()
            .trimmed();
    return name;
}

QStringList CombinedQueryService::partyPanelValues(const QString& id)
{
    QStringList fields, values;
    for (const auto& f : kind_.partyPanel) fields << f.field, values << QString();
    bool ok = false;
    const double n = id.trimmed().toDouble(&ok);
    if (!ok || fields.isEmpty()) return values;
    const auto r = main_.first(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(fields.join(u','), kind_.partyTable, kind_.partyKey), {n});
    if (!r) return values;
    for (int i = 0; i < fields.size(); ++i) values[i] = r->value(i).toString().trimmed();
    return values;
}

int CombinedQueryService::run(const QueryCriteria& typed)
{
    const QueryCriteria c = typed.trimmed();
    db::Transaction tx(main_);
    clearWorkTable();

    QStringList where;
    QVariantList args;
    if (!c.number.isEmpty()) where << QStringLiteral("table1 = ?"), args << c.number;
    if (!kind_.partyColumn.isEmpty()) {
        const QString party = partyCondition(c.party);
        if (!party.isEmpty()) where << QStringLiteral("%1 = ?").arg(kind_.partyColumn), args << party;
    }
    // Dates are text "yyyy-mm-dd" and compare as text, both ends included.
    if (!c.from.isEmpty()) where << QStringLiteral("%1 >= ?").arg(kind_.dateColumn), args << c.from;
    if (!c.to.isEmpty()) where << QStringLiteral("%1 <= ?").arg(kind_.dateColumn), args << c.to;
    if (c.posted == QStringLiteral("已记帐"))
        where << QStringLiteral("(flag IS NOT NULL AND flag <> '')");
    else if (c.posted != QStringLiteral("全部"))
        where << QStringLiteral("(flag IS NULL OR flag = '')");
    QString headSql = QStringLiteral("SELECT no1, %1%2 FROM %3")
                          .arg(kind_.dateColumn, kind_.partyColumn.isEmpty() ? QString() : QStringLiteral(", ") + kind_.partyColumn,
                               kind_.headTable);
    if (!where.isEmpty()) headSql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    const auto heads = main_.rows(headSql + QStringLiteral(" ORDER BY no1"), args);
    if (heads.empty()) {
        tx.commit();
        return 0;
    }

    QStringList lineWhere{QStringLiteral("no1 = ?")};
    QVariantList lineArgs;
    if (!c.colour.isEmpty()) lineWhere << QStringLiteral("m_sehao = ?"), lineArgs << c.colour;
    if (!c.size.isEmpty()) lineWhere << QStringLiteral("m_chima = ?"), lineArgs << c.size;
    if (!c.name.isEmpty()) lineWhere << QStringLiteral("m_huohao = ?"), lineArgs << c.name;
    if (!c.barcode.isEmpty()) {
        if (kind_.barcodeMatch == QueryKind::BarcodeMatch::BeginsWith)
            lineWhere << QStringLiteral("barcode LIKE ? ESCAPE '\\'"), lineArgs << escapeLike(c.barcode) + u'%';
        else
            lineWhere << QStringLiteral("barcode = ?"), lineArgs << c.barcode;
    }
    // Each head's lines are copied with their stamps in one statement (the
    // work table has no index to find them again by no1).
    const QString cols = kind_.lineColumns.join(u',');
    QString stampCols = kind_.dateStamp, stampMarks = QStringLiteral("?");
    if (!kind_.partyStamp.isEmpty()) stampCols += u',' + kind_.partyStamp, stampMarks += QStringLiteral(", ?");
    const QString copy = QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %2, %4 FROM %5 WHERE %6")
                             .arg(kind_.workTable, cols, stampCols, stampMarks, kind_.lineTable,
                                  lineWhere.join(QStringLiteral(" AND ")));

    QHash<QString, QString> names;
    for (const auto& h : heads) {
        QVariantList args{h.at(1).toString().trimmed()};
        if (!kind_.partyStamp.isEmpty()) {
            const QString id = h.at(2).toString().trimmed();
            if (kind_.partyStampIsId) {
                args << h.at(2).toString();
            } else {
                if (!names.contains(id)) names.insert(id, id.isEmpty() ? QString() : vGetPartyName(id));
                args << names.value(id);
            }
        }
        main_.run(copy, args << h.at(0).toString() << lineArgs);
    }
    tx.commit();
    return int(heads.size());
}

Totals CombinedQueryService::totals()
{
    // Summed where the rows are: a work table can hold a million lines.
    const QString money = kind_.roundLineMoney ? sqlRoundHalfAway(sqlNumVal(QStringLiteral("summoneny")), 2)
                                               : sqlNumVal(QStringLiteral("summoneny"));
    const auto r = main_.first(QStringLiteral("SELECT total(%1), total(%2) FROM %3")
                                   .arg(sqlNumVal(QStringLiteral("amount1")), money, kind_.workTable));
    Totals t;
    t.quantity = r->value(0).toDouble();
    t.money = r->value(1).toDouble();
    t.quantityText = fmtQty(t.quantity);
    t.moneyText = fmtMoney(t.money);
    return t;
}

int CombinedQueryService::workRows()
{
    return main_.value(QStringLiteral("SELECT count(*) FROM %1").arg(kind_.workTable)).toInt();
}

void CombinedQueryService::fillPrintTables(const QueryCriteria& s, const QString& quantityText, const QString& moneyText)
{
    db::Transaction tx(main_);
    main_.run(QStringLiteral("DELETE FROM report_body"));
    main_.run(QStringLiteral("INSERT INTO report_body (barcode, m_huohao, price, amount1, summoneny) "
                             "SELECT barcode, m_huohao, price, amount1, summoneny FROM %1 ORDER BY barcode ASC")
                  .arg(kind_.workTable));
    main_.run(QStringLiteral("DELETE FROM report_head"));
    main_.run(QStringLiteral("INSERT INTO report_head (table1, Company_in, Tel_in, Fax_in, Address_in, Company_out, "
                             "Tel_out, fax_out, address_out, Num, Moneny) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {s.number, s.colour, s.from, s.to, s.size, s.name, s.party, s.barcode, s.posted, quantityText, moneyText});
    tx.commit();
}

} // namespace documents
