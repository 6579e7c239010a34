// The guards of DocumentService: whether a head may be edited, deleted,
// posted or reversed, the refusals of a head whose party is missing, and
// the entry test's refusals for want of source stock.
// The operations ask them again inside their own transactions: another
// program may have changed the head since its window read it.
#include "documents/document_service.h"

#include "documents/document_hooks.h"
#include "documents/layouts.h"
#include "platform/db/database.h"
#include "shell/changed_elsewhere.h"
#include "shell/formats.h"

namespace documents {

namespace {
QString flagOf(const std::optional<Head>& h) { return h ? h->flag.trimmed() : QString(); }
} // namespace

Guard DocumentService::guardEdit(const std::optional<Head>& h, const Messages& m)
{
    if (!h) return Guard::refuse(m.editNoDocument, m.editNoDocumentIcon);
    if (flagOf(h) == kPosted) return Guard::refuse(m.editPosted);
    if (flagOf(h) == kReversal) return Guard::refuse(QStringLiteral("冲红不能修改！"));
    return Guard::ok();
}

Guard DocumentService::guardDelete(const std::optional<Head>& h, const Messages& m)
{
    if (!h) return Guard::silent();
    if (flagOf(h) == kPosted) return Guard::refuse(m.deletePosted, m.deletePostedIcon);
    if (flagOf(h) == kReversal) return Guard::refuse(QStringLiteral("冲红不能删除！"));
    return Guard::ok();
}

Guard DocumentService::guardDeleteLine(const std::optional<Head>& h, int lineCount)
{
    if (lineCount == 0) return Guard::refuse(QStringLiteral("没有可以删除的数据行"), msgbox::Icon::Information);
    if (!h) return Guard::silent();
    if (flagOf(h) == kPosted) return Guard::refuse(QStringLiteral("你不能删除已经记帐的数据！"), msgbox::Icon::Information);
    return Guard::ok();
}

Guard DocumentService::guardPost(const std::optional<Head>& h, int lineCount, const Messages& m)
{
    if (!h) return Guard::silent();
    if (lineCount == 0) return Guard::refuse(QStringLiteral("空单不能记帐！"));
    if (flagOf(h) == kPosted || flagOf(h) == kReversal) return Guard::refuse(m.postPosted, m.postPostedIcon);
    return Guard::ok();
}

Guard DocumentService::guardPostDocument(const std::optional<Head>& h, int lineCount)
{
    const Guard g = guardPost(h, lineCount, kind_.messages);
    if (!g.pass) return g;
    if (const QString refusal = missingPartyRefusal(*h); !refusal.isEmpty()) return Guard::refuse(refusal);
    return g;
}

QString DocumentService::missingPartyRefusal(const Head& h)
{
    // Kinds that book stock for a party cannot post a document without one:
    // a head that keeps names must name a party that exists, or its goods
    // would be booked on a row of no party.
    const QStringList ids = partyIds(h);
    const QString refusals[] = {kind_.messages.postNoParty, kind_.messages.postNoParty1};
    for (int r = 0; r < 2; ++r)
        if (role(r).present() && !refusals[r].isEmpty() && ids.value(r).isEmpty()) return refusals[r];
    return {};
}

QString DocumentService::unplacedLinesRefusal(const Head& h, const QString& where, const QVariantList& args)
{
    // Their goods were held or booked under the party the head named: a
    // name since renamed finds no party, and giving them back under none
    // would move them onto no party's rows.
    const QStringList ids = partyIds(h);
    const QString refusals[] = {kind_.messages.postNoParty, kind_.messages.postNoParty1};
    for (int r = 0; r < 2; ++r) {
        if (!role(r).present() || refusals[r].isEmpty() || !ids.value(r).isEmpty()) continue;
        const QString column = role(r).lineColumn;
        const QString own = column.isEmpty() ? QStringLiteral("1")
                                             : QStringLiteral("COALESCE(%1, '') = ''").arg(sqlTrim(column));
        if (main_.first(QStringLiteral("SELECT 1 FROM %1 WHERE (%2) AND %3 LIMIT 1").arg(kind_.lineTable, where, own), args))
            return refusals[r];
    }
    return {};
}

Guard DocumentService::guardReverse(const std::optional<Head>& h, int lineCount, bool right)
{
    if (!right || !h) return Guard::silent();
    if (flagOf(h).isEmpty()) return Guard::refuse(QStringLiteral("未记帐不能冲红！"));
    // Reversing a reversal would book its negative lines back as a purchase.
    if (flagOf(h) == kReversal) return Guard::refuse(QStringLiteral("冲红单不能冲红！"));
    if (lineCount == 0) return Guard::silent();
    return Guard::ok();
}

Guard DocumentService::guardShown(const std::optional<Head>& shown)
{
    if (!shown) return Guard::ok();
    const auto stored = head(shown->no1);
    // Posting is never undone: a head listed posted that is stored unposted
    // is another document, numbered again after the set was emptied.
    const bool same = stored && stored->table1.trimmed() == shown->table1.trimmed() &&
                      (flagOf(shown).isEmpty() || flagOf(stored) == flagOf(shown));
    return same ? Guard::ok() : Guard::refuse(shell::kChangedElsewhere, msgbox::Icon::Warning);
}

Guard DocumentService::guardReversedAsShown(const Head& shown, const Head& stored, qint64 newestReversal)
{
    // A posted document may be reversed again, but only by a clerk whose
    // window shows it posted and shows the reversals made so far: one
    // listed entered, or listed before another program reversed it, would
    // be booked back for a state the clerk never saw.
    const bool asShown = flagOf(stored) == flagOf(shown) && newestReversal <= shown.listedUpTo;
    return asShown ? Guard::ok() : Guard::refuse(shell::kChangedElsewhere, msgbox::Icon::Warning);
}

// The stock is read again at confirmation; the party's unposted lines
// count against it, a corrected line's old quantity excepted.
Guard DocumentService::checkSourceStock(const QString& barcode, const QStringList& parties, double qty, double oldQty,
                                        bool correction)
{
    const Messages& m = kind_.messages;
    const auto refuse = [&m](const QString& t) { return Guard::refuse(t, m.refusalIcon(t)); };
    if (sourceLeg() && !m.noSourceStock.isEmpty()) {
        const double stock = sourceStock(barcode, parties);
        if (stock == 0) return refuse(m.noSourceStock);
        const int r = lineFiguresRole();
        if (unpostedQuantity(main_, kind_, barcode, parties.value(r), r) + qty - oldQty > stock)
            return refuse(correction && !m.sourceStockShortOnCorrection.isEmpty() ? m.sourceStockShortOnCorrection
                                                                                 : m.sourceStockShort);
    }
    return hooks().stockTest(main_, parties.value(0), barcode, qty, oldQty);
}

} // namespace documents
