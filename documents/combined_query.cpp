/*
 * Searches documents by several criteria at once. run trims what was typed, turns it into one
 * condition on the document heads and one on their lines, and hands both to runner_, which works
 * on the same database and source. totals, workRows and fillPrintTables then draw on the result,
 * so run comes first.
 */
#include "documents/combined_query.h"

#include "platform/db/database.h"
#include "platform/report/feed.h"

namespace documents {

QueryCriteria QueryCriteria::trimmed() const
{
    return {number.trimmed(), barcode.trimmed(), colour.trimmed(), name.trimmed(), from.trimmed(),
            to.trimmed(),     posted.trimmed(),  party.trimmed(),  size.trimmed(), party1.trimmed()};
}

CombinedQueryService::CombinedQueryService(db::Database& main, const QueryKind& kind)
    : main_(main), kind_(kind), runner_(main, kind.source)
{
}

void CombinedQueryService::clearWorkTable() { runner_.clearWorkTable(); }

QStringList CombinedQueryService::partyPanelValues(const QString& id)
{
    // The qualifier is needed: inside the class the bare name finds this method, which hides the
    // free function of the same name.
    return documents::partyPanelValues(main_, kind_.source.panel, id);
}

QString CombinedQueryService::panelParty(const QString& workKey)
{
    // Without throughHead the work key is itself the party id; otherwise the id is looked up
    // through the document head.
    if (!kind_.source.panel.throughHead) return workKey.trimmed();
    return headPartyId(main_, kind_.source, workKey);
}

Condition CombinedQueryService::headCondition(const QueryCriteria& c)
{
    const DocumentKind& kind = *kind_.source.kind;
    QList<Condition> heads{equalsCondition(QStringLiteral("h.table1"), c.number)};
    for (const auto& criterion : kind_.criteria()) {
        const Party& p = kind.role(criterion.role);
        // Role 0 is matched with the typed party, any other role with party1.
        const QString typedParty = criterion.role == 0 ? c.party : c.party1;
        // A head that keeps names is matched by the name as typed.
        const QString party =
            p.headHoldsName ? typedParty : partyConditionByName(main_, p.table, p.key, typedParty);
        heads << equalsCondition(QStringLiteral("h.") + p.headColumn, party);
    }
    heads << dateRangeCondition(kind.dateColumn, c.from, c.to) << postingCondition(c.posted);
    return allOf(heads);
}

Condition CombinedQueryService::lineCondition(const QueryCriteria& c) const
{
    // Depending on the kind, a typed 690 finds the barcodes that begin with 690 or just the
    // barcode 690.
    const bool beginsWith = kind_.barcodeMatch == QueryKind::BarcodeMatch::BeginsWith;
    return allOf({equalsCondition(QStringLiteral("l.m_sehao"), c.colour),
                  equalsCondition(QStringLiteral("l.m_chima"), c.size),
                  equalsCondition(QStringLiteral("l.m_huohao"), c.name),
                  beginsWith ? prefixCondition(QStringLiteral("l.barcode"), c.barcode)
                             : equalsCondition(QStringLiteral("l.barcode"), c.barcode)});
}

int CombinedQueryService::run(const QueryCriteria& typed)
{
    const QueryCriteria c = typed.trimmed();
    // The parties the criteria name are read in the run's transaction.
    db::Transaction tx(main_, db::Transaction::Lock::Read);
    // Both conditions are built after tx has begun, since headCondition looks party names up in
    // the database and has to see the same state as the search.
    const int heads = runner_.run(headCondition(c), lineCondition(c));
    tx.commit();
    return heads;
}

Totals CombinedQueryService::totals() { return runner_.totals(); }

int CombinedQueryService::workRows() { return runner_.rowCount(); }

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
    // A print column with no criterion behind it stays blank.
    case QueryField::Empty: return QString();
    }
    return {};
}
} // namespace

void CombinedQueryService::fillPrintTables(const QueryCriteria& s, const QString& quantityText, const QString& moneyText)
{
    report::HeadSlots head;
    // The criteria go to print as passed in: run trims a copy of its own, so spaces typed around a
    // value are still in s unless the caller removed them.
    for (const auto& [column, field] : kind_.printHeader) head.append({column, criterion(s, field)});
    head.append({QStringLiteral("Num"), quantityText});
    head.append({QStringLiteral("Moneny"), moneyText});
    report::feedPrint(main_, {kind_.source.workTable, {}, {}}, head);
}

} // namespace documents
