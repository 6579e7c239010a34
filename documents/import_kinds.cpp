#include "documents/import_kinds.h"

#include "documents/delivery.h"
#include "documents/purchase.h"

namespace documents {

namespace {

using F = ImportFinish;

// The document kinds of the other subsystems add their rows here with
// their windows; their line tables come with them.
QList<ImportKind> makeKinds()
{
    const QString party = QStringLiteral("专柜"), distributor = QStringLiteral("经销商");
    return {
        {.kind = "companyin", .tempTable = "company_padian", .lineTable = "cycg_input", .finish = F::DocumentLines,
         .window = "cycg_input_form", .callback = "cmdrefash_Click", .document = &purchaseKind,
         .noParty = QStringLiteral("供应商未选！")},
        {.kind = "zhuanguiin", .tempTable = "zhuangui_padian", .lineTable = "zhuangui_body",
         .finish = F::DocumentLines, .window = "zhuangui_form", .callback = "cmdrefash_Click",
         .document = &deliveryKind, .discount = true, .noParty = QStringLiteral("专柜未选！")},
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
    for (const auto& k : importKinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

} // namespace documents
