#include "documents/combined_query.h"

#include "platform/db/database.h"
#include "platform/report/feed.h"
#include "shell/formats.h"

namespace documents {

QueryCriteria QueryCriteria::trimmed() const
{
    return {number.trimmed(), barcode.trimmed(), colour.trimmed(), name.trimmed(), from.trimmed(),
            to.trimmed(),     posted.trimmed(),  party.trimmed(),  size.trimmed(), party1.trimmed()};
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
    return partyConditionByName(main_, kind_.kind->party.table, kind_.kind->party.key, text);
}

QString CombinedQueryService::vGetPartyName(const QString& id)
{
    bool ok = false;
    const double n = id.trimmed().toDouble(&ok);
    if (!ok) return {};
    const QString name =
        main_.value(QStringLiteral("SELECT name FROM %1 WHERE %2 = ?").arg(kind_.kind->party.table, kind_.kind->party.key), {n})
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
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(fields.join(u','), kind_.kind->party.table, kind_.kind->party.key), {n});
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
    for (const auto& criterion : kind_.criteria()) {
        const Party& p = kind_.kind->role(criterion.role);
        const QString typedParty = criterion.role == 0 ? c.party : c.party1;
        // A head that keeps names is matched by the name as typed.
        const QString party =
            p.headHoldsName ? typedParty : partyConditionByName(main_, p.table, p.key, typedParty);
        if (!party.isEmpty()) where << QStringLiteral("%1 = ?").arg(p.headColumn), args << party;
    }
    // Dates are text "yyyy-mm-dd" and compare as text, both ends included.
    if (!c.from.isEmpty()) where << QStringLiteral("%1 >= ?").arg(kind_.kind->dateColumn), args << c.from;
    if (!c.to.isEmpty()) where << QStringLiteral("%1 <= ?").arg(kind_.kind->dateColumn), args << c.to;
    if (c.posted == QStringLiteral("已记帐"))
        where << QStringLiteral("(flag IS NOT NULL AND flag <> '')");
    else if (c.posted != QStringLiteral("全部"))
        where << QStringLiteral("(flag IS NULL OR flag = '')");
    QString headSql = QStringLiteral("SELECT no1, %1%2 FROM %3")
                          .arg(kind_.kind->dateColumn, kind_.kind->party.headColumn.isEmpty() ? QString() : QStringLiteral(", ") + kind_.kind->party.headColumn,
                               kind_.kind->headTable);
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
    QString stampCols = kind_.dateStamp, stampMarks = QStringLiteral("?");
    if (!kind_.partyStamp.isEmpty()) stampCols += u',' + kind_.partyStamp, stampMarks += QStringLiteral(", ?");
    // A stamp may replace a line column (the party's name over its id).
    QStringList copied = kind_.kind->lineColumns;
    copied.removeAll(kind_.partyStamp);
    const QString cols = copied.join(u',');
    const QString copy = QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %2, %4 FROM %5 WHERE %6")
                             .arg(kind_.workTable, cols, stampCols, stampMarks, kind_.kind->lineTable,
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

namespace {
QString criterion(const QueryCriteria& s, QueryField f)
{
    switch (f) {
    case QueryField::Number: return s.number;
    case QueryField::Barcode: return s.barcode;
    case QueryField::Colour: return s.colour;
    case QueryField::Name: return s.name;
    case QueryField::From: return s.from;
    case QueryField::To: return s.to;
    case QueryField::Posted: return s.posted;
    case QueryField::Party: return s.party;
    case QueryField::Party1: return s.party1;
    case QueryField::Size: return s.size;
    case QueryField::Empty: return QString();
    }
    return {};
}
} // namespace

QString CombinedQueryService::documentParty(const QString& no1)
{
    const QString column = kind_.kind->party.headColumn;
    bool ok = false;
    const qint64 n = no1.trimmed().toLongLong(&ok);
    if (column.isEmpty() || !ok) return {};
    return main_.value(QStringLiteral("SELECT %1 FROM %2 WHERE no1 = ?").arg(column, kind_.kind->headTable), {n})
        .toString()
        .trimmed();
}

void CombinedQueryService::fillPrintTables(const QueryCriteria& s, const QString& quantityText, const QString& moneyText)
{
    report::HeadSlots head;
    for (const auto& [column, field] : kind_.printHeader) head.append({column, criterion(s, field)});
    head.append({QStringLiteral("Num"), quantityText});
    head.append({QStringLiteral("Moneny"), moneyText});
    report::feedPrint(main_, {kind_.workTable, {}, {}}, head);
}

} // namespace documents
