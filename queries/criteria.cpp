/*
 * Turns the texts typed for one criterion into SQL fragments with bound values, split by alias: h
 * for the document head, l for its lines. The query that takes the fragments must use the same two
 * aliases. For printing, printSlots gives the slot names and printSlotTexts the values, paired by
 * position. Nothing is kept between calls, and only the party criterion uses the database.
 */
#include "queries/criteria.h"

#include "documents/combined_query.h"

namespace queries {

namespace {

// Any listed barcode, each as listed; an empty list matches every line.
Condition barcodeListCondition(const CriterionTexts& items)
{
    // With no items the text below would become IN (), which can match no line, so the empty list
    // has to leave first.
    if (items.isEmpty()) return {};
    QStringList marks;
    QVariantList values;
    // One mark is added per value, keeping both lists in step: three barcodes give l.barcode IN
    // (?,?,?) and three bound values.
    for (const QString& item : items) marks << QStringLiteral("?"), values << item;
    return {QStringLiteral("l.barcode IN (%1)").arg(marks.join(u',')), values};
}

// A missing text reads as blank, so fewer texts than the criterion has controls is accepted.
QString textAt(const CriterionTexts& texts, int i) { return i < texts.size() ? texts.at(i).trimmed() : QString(); }

} // namespace

CriterionConditions criterionConditions(db::Database& main, const KindSource& source, Criterion criterion,
                                        const CriterionTexts& texts)
{
    const QString a = textAt(texts, 0), b = textAt(texts, 1);
    switch (criterion) {
    case Criterion::BarcodePrefix: return {{}, prefixCondition(QStringLiteral("l.barcode"), a)};
    case Criterion::Size: return {{}, equalsCondition(QStringLiteral("l.m_chima"), a)};
    case Criterion::Colour: return {{}, equalsCondition(QStringLiteral("l.m_sehao"), a)};
    // The one criterion that filters both sides: the first text goes to the head, the second to
    // the line.
    case Criterion::NumberAndName:
        return {equalsCondition(QStringLiteral("h.table1"), a), equalsCondition(QStringLiteral("l.m_huohao"), b)};
    case Criterion::Party: {
        const auto& party = source.kind->party;
        const QString id = documents::partyConditionByName(main, party.table, party.key, a);
        if (id.isEmpty()) return {}; // several parties match: no filter
        return {{QStringLiteral("h.%1 = ?").arg(party.headColumn), {id}}, {}};
    }
    case Criterion::TransferParties: {
        // Transfer heads keep both parties by name.
        const QString sending = source.untrimmedPartyTexts ? texts.value(0) : a;
        // value() also gives an empty text for a missing entry, but keeps blanks: " " stays " "
        // here, while b would be empty.
        const QString received = source.untrimmedPartyTexts ? texts.value(1) : b;
        return {allOf({equalsCondition(QStringLiteral("h.") + source.kind->party.headColumn, sending),
                       equalsCondition(QStringLiteral("h.") + source.kind->party1.headColumn, received)}),
                {}};
    }
    case Criterion::DateRange: return {dateRangeCondition(source.kind->dateColumn, a, b), {}};
    case Criterion::BarcodeList: return {{}, barcodeListCondition(texts)};
    }
    return {};
}

QStringList printSlots(Criterion criterion)
{
    switch (criterion) {
    case Criterion::BarcodePrefix: return {QStringLiteral("Fax_out")};
    case Criterion::Size: return {QStringLiteral("Address_in")};
    case Criterion::Colour: return {QStringLiteral("Company_in")};
    case Criterion::NumberAndName: return {QStringLiteral("table1"), QStringLiteral("Company_out")};
    case Criterion::Party: return {QStringLiteral("Tel_out")};
    case Criterion::TransferParties: return {QStringLiteral("Tel_out"), QStringLiteral("Fax_in")};
    case Criterion::DateRange: return {QStringLiteral("Tel_in"), QStringLiteral("Fax_in")};
    case Criterion::BarcodeList: return {QStringLiteral("fax_out")};
    }
    return {};
}

QStringList printSlotTexts(Criterion criterion, const CriterionTexts& texts)
{
    QStringList trimmed;
    for (const QString& t : texts) trimmed << t.trimmed();
    // Items " A1 " and "B2" give the single text "A1,B2"; an empty list still gives one, empty,
    // text.
    if (criterion == Criterion::BarcodeList) return {trimmed.join(u',')};
    return trimmed;
}

QString sortTextSlot(Criterion criterion)
{
    return criterion == Criterion::TransferParties ? QStringLiteral("Tel_in") : QStringLiteral("sort");
}

} // namespace queries
