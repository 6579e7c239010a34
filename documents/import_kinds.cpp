/*
 * Builds the table of import kinds on first use and finds rows in it by kind. Rows of document
 * members come first, filled from each member's descriptor, and the stocktaking and opening-stock
 * rows written out here follow. Lookups return pointers into that one static const list, so
 * callers may keep them without copying a row.
 */
#include "documents/import_kinds.h"

#include "documents/members.h"

namespace documents {

namespace {

using F = ImportFinish;

// A document member's row: its lines are written by the line writer, so
// everything else the import needs is the member's own.
ImportKind documentRow(MemberOf member)
{
    const DocumentFormMember& m = member();
    // Stores the member function rather than its result; the import calls it again to reach the
    // descriptor when it writes the lines.
    return {.kind = m.import.kind, .tempTable = m.import.tempTable, .lineTable = m.lineTable,
            .finish = F::DocumentLines, .window = m.window, .callback = m.import.callback, .document = member,
            .noParty = m.import.noParty, .noParty1 = m.import.noParty1};
}

QList<ImportKind> makeKinds()
{
    QList<ImportKind> kinds;
    // A member with an empty import kind gets no row, so it cannot be found as an import.
    for (MemberOf member : documentMembers())
        if (!member().import.kind.isEmpty()) kinds << documentRow(member);
    const QString party = QStringLiteral("专柜"), distributor = QStringLiteral("经销商");
    // companypandian and companyqc share company_padian, so an import of either replaces the
    // counts the other left there.
    return kinds + QList<ImportKind>{
        {.kind = "companypandian", .tempTable = "company_padian", .finish = F::Stocktaking,
         .window = "company_kc_form", .callback = "Command1_Click"},
        {.kind = "zhuanguipandian", .tempTable = "zhuangui_padian", .finish = F::Stocktaking,
         .window = "zhuangui_kc_form", .callback = "Command1_Click"},
        {.kind = "salerpandian", .tempTable = "saler_padian", .finish = F::Stocktaking, .window = "saler_kc_form",
         .callback = "Command1_Click"},
        {.kind = "companyqc", .tempTable = "company_padian", .lineTable = "company_init_kc",
         .finish = F::CompanyOpening, .window = "company_in_kc", .callback = "cmdreflash_click"},
        {.kind = "zhuanguiqc", .tempTable = "zhuangui_init_kc", .finish = F::PartyOpening,
         .window = "zhuangui_init_kc", .callback = "cmdreflash_click", .partyTable = "zhuangui_base",
         .partyKey = "zhuangui_id", .partyWord = party},
        {.kind = "salerqc", .tempTable = "saler_init_kc", .finish = F::PartyOpening, .window = "saler_init_kc",
         .callback = "cmdreflash_click", .partyTable = "saler_base", .partyKey = "saler_id",
         .partyWord = distributor},
    };
}

} // namespace

const QList<ImportKind>& importKinds()
{
    static const QList<ImportKind> kinds = makeKinds();
    return kinds;
}

const ImportKind* findImportKind(const QString& kind)
{
    // If two rows had the same kind, the first would win, so a document member's row would hide
    // one written out above.
    for (const auto& k : importKinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

} // namespace documents
