#include "tests/interleave/operations.h"

#include "accounts/account_sets.h"
#include "accounts/clear_data.h"
#include "accounts/users.h"
#include "documents/combined_query.h"
#include "documents/query_kinds.h"
#include "platform/db/files.h"
#include "platform/report/control.h"
#include "platform/secret/secret.h"
#include "shell/clock.h"
#include "shell/guarded.h"
#include "shell/module1.h"
#include "documents/kind_source.h"
#include "queries/line_query.h"
#include "queries/line_query_member.h"
#include "queries/ranking.h"
#include "queries/ranking_member.h"
#include "stock/stock_window_member.h"
#include "stock/stock_window_run.h"
#include "stock/stock_window_taking.h"
#include "documents/document_service.h"
#include "documents/import_kinds.h"
#include "documents/import_service.h"
#include "documents/members.h"
#include "tests/documents/member_parties.h"
#include "documents/counter_transfer.h"
#include "documents/delivery.h"
#include "documents/purchase.h"
#include "finance/profit_service.h"
#include "finance/settlement_member.h"
#include "finance/settlement_service.h"
#include "masterdata/member.h"
#include "masterdata/party_table.h"
#include "masterdata/price_list.h"
#include "pos/till_sales_import.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/senddata.h"
#include "pos_transfer/tcpserver.h"
#include "till_simulator.h"
#include "pos/price_records.h"
#include "pos/vip_register.h"
#include "stock/safety_query.h"
#include "stock/safety_settings.h"
#include "settings/barcode_structure.h"
#include "settings/code_table_editor.h"
#include "stock/opening_stock_member.h"
#include "stock/opening_stock_service.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace interleave {

using namespace documents;

// ---------------------------------------------------------------------------
// Outcome

QString Outcome::toLine() const
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"status", status},
                                                       {"text", text},
                                                       {"shown", shown},
                                                       {"asked", QJsonArray::fromStringList(asked)}})
                                 .toJson(QJsonDocument::Compact));
}

Outcome Outcome::fromLine(const QString& line)
{
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    if (o.isEmpty()) return failed(QStringLiteral("no outcome: ") + line);
    Outcome out{o["status"].toString(), o["text"].toString(), o["shown"].toString(), {}};
    for (const auto& a : o["asked"].toArray()) out.asked << a.toString();
    return out;
}

QString Outcome::describe() const
{
    QString d = status;
    if (!text.isEmpty()) d += QStringLiteral(" \"%1\"").arg(text);
    if (!asked.isEmpty()) d += QStringLiteral(" asked [%1]").arg(asked.join(u'|'));
    if (!shown.isEmpty()) d += QStringLiteral(" shown {%1}").arg(shown);
    return d;
}

namespace {

int program = 1;
QString serverSet;

// The barcode this program asks for where the two ask for different things.
QString ownBarcode();

// ---------------------------------------------------------------------------
// The world

db::Database& mainDb() { return shell::mainDb(); }
db::Database& productDb() { return shell::productDb(); }

const DocumentFormMember& purchase() { return purchaseKind(); }
DocumentService purchases() { return DocumentService(mainDb(), productDb(), purchase()); }

// The seed's documents, found by number (the no1 may differ between runs
// that made heads in another order; the numbers of the seed do not).
constexpr auto kEntered = "GSJH00001";
constexpr auto kPosted = "GSJH00002";

qint64 documentNo1(const char* number)
{
    return mainDb().value(QStringLiteral("SELECT no1 FROM cycg_head WHERE table1 = ?"), {QString::fromLatin1(number)})
        .toLongLong();
}
qint64 firstLineOf(qint64 no1)
{
    return mainDb().value(QStringLiteral("SELECT min(rowid) FROM cycg_input WHERE no1 = ?"), {QString::number(no1)})
        .toLongLong();
}

LineEntry entry(const char* barcode, const char* qty) { return {QStringLiteral("7|P7"), barcode, "10", qty}; }

Outcome refusedBy(const Guard& g) { return Outcome::refused(g.text); }

// Runs a window's step; what it throws is what the clerk is shown.
Outcome guarded(const std::function<Outcome()>& step)
{
    try {
        return step();
    } catch (const DocumentChanged& e) {
        return refusedBy(e.guard);
    } catch (const finance::ChangedMeanwhile& e) {
        return Outcome::refused(e.refusal);
    } catch (const masterdata::RowChangedMeanwhile& e) {
        return Outcome::refused(e.refusal);
    } catch (const masterdata::PartyRefused& e) {
        return Outcome::refused(e.refusal.message);
    } catch (const accounts::UserRefused& e) {
        return Outcome::refused(e.message());
    } catch (const db::DbError& e) {
        return Outcome::failed(db::failureText(shell::kStepFailed, e));
    } catch (const std::exception& e) {
        return Outcome::failed(QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------------------
// Document operations, as document_form runs them on the current head. Each
// kind the table runs on has an entered document (number 1) and a posted
// one (number 2): the purchases; a delivery to counter 7, whose entered
// lines hold the company's stock as pending; a transfer from counter 7 to
// counter 8, whose entered lines hold the counters'.

struct DocumentRows {
    const DocumentFormMember& (*member)();
    const char* entered;
    const char* posted;
    LineEntry (*line)(const char* barcode, const char* qty);
};

LineEntry transferLine(const char* barcode, const char* qty)
{
    return {QStringLiteral("P7"), barcode, "10", qty, {}, QStringLiteral("P8")};
}

const DocumentRows kPurchases{purchaseKind, kEntered, kPosted, entry};
const DocumentRows kDelivery{deliveryKind, "ZGJH00001", "ZGJH00002", entry};
const DocumentRows kTransfer{counterTransferKind, "ZGDH00001", "ZGDH00002", transferLine};

DocumentService serviceOf(const DocumentRows& k) { return DocumentService(mainDb(), productDb(), k.member()); }

qint64 headNo1(const DocumentRows& k, const char* number)
{
    return mainDb()
        .value(QStringLiteral("SELECT no1 FROM %1 WHERE table1 = ?").arg(k.member().headTable), {QString::fromLatin1(number)})
        .toLongLong();
}

Outcome lineOp(const DocumentRows& k, const char* barcode, const char* qty)
{
    auto s = serviceOf(k);
    const qint64 no1 = headNo1(k, k.entered);
    const LineEntry e = k.line(barcode, qty);
    if (const Guard g = s.checkEntry(e, no1); !g.pass) return refusedBy(g);
    if (const QString q = s.entryQuestion(e, no1); !q.isEmpty() && !msgbox::ask(q)) return Outcome::refused(q);
    s.confirmLine(no1, e);
    return {};
}

Outcome lineDeleteOp(const DocumentRows& k)
{
    auto s = serviceOf(k);
    const qint64 no1 = headNo1(k, k.entered);
    const std::vector<Line> lines = s.lines(no1); // the line grid, its first row chosen
    if (const Guard g = DocumentService::guardDeleteLine(s.head(no1), int(lines.size())); !g.pass) return refusedBy(g);
    if (!msgbox::ask(QStringLiteral("确定要删除这一行吗？"))) return Outcome::refused({});
    s.deleteLine(lines.front().rowid, lines.front().barcode);
    return {};
}

Outcome documentDeleteOp(const DocumentRows& k)
{
    auto s = serviceOf(k);
    const std::optional<Head> shown = s.head(headNo1(k, k.entered)); // the listed document
    if (const Guard g = DocumentService::guardDelete(shown, k.member().messages); !g.pass) return refusedBy(g);
    if (!msgbox::ask(k.member().messages.deleteQuestion)) return Outcome::refused({});
    s.deleteDocument(*shown);
    return {};
}

Outcome postOp(const DocumentRows& k)
{
    auto s = serviceOf(k);
    const qint64 no1 = headNo1(k, k.entered);
    const std::optional<Head> shown = s.head(no1); // the listed document
    if (const Guard g = s.guardPostDocument(shown, int(s.lines(no1).size())); !g.pass) return refusedBy(g);
    if (!msgbox::ask(k.member().messages.postQuestion)) return Outcome::refused({});
    s.vPostDocument(*shown);
    return {};
}

Outcome reversalOp(const DocumentRows& k)
{
    auto s = serviceOf(k);
    const qint64 no1 = headNo1(k, k.posted);
    const std::optional<Head> shown = s.head(no1); // the listed document
    // The head list the clerk reversed from: the document, posted, and the
    // reversals already made of it. A reversal booked for a list another
    // program has overtaken matches no serial order.
    QStringList listed;
    for (const Head& h : s.heads())
        if (shown && (h.no1 == no1 || h.table1.startsWith(shown->table1 + u'_'))) listed << h.table1 + u':' + h.flag;
    const int lines = int(s.lines(no1).size()); // the line grid, read when the document was chosen
    if (const Guard g = s.guardShown(shown); !g.pass) return refusedBy(g);
    if (!msgbox::ask(k.member().messages.reverseQuestion)) return Outcome::refused({});
    if (const Guard g = DocumentService::guardReverse(s.head(no1), lines, true); !g.pass) return refusedBy(g);
    s.vReverseDocument(*shown);
    Outcome out;
    out.shown = QStringLiteral("list ") + listed.join(u',');
    return out;
}

// A new purchase, as 新增 makes it: its head, dated, numbered.
Outcome documentNewOp()
{
    auto s = purchases();
    const qint64 no1 = s.vNewDocument(QDate(2026, 3, 4));
    Outcome out;
    out.shown = QStringLiteral("number ") + s.head(no1)->table1;
    return out;
}

// The entered purchase's supplier and date, as the head's boxes set them:
// each program to its own.
Outcome documentPartyOp()
{
    auto s = purchases();
    const qint64 no1 = documentNo1(kEntered);
    if (const Guard g = DocumentService::guardEdit(s.head(no1), purchase().messages); !g.pass) return refusedBy(g);
    s.setParty(no1, program == 1 ? QStringLiteral("8|P8") : QStringLiteral("7|P7"));
    return {};
}

Outcome documentDateOp()
{
    auto s = purchases();
    const qint64 no1 = documentNo1(kEntered);
    if (const Guard g = DocumentService::guardEdit(s.head(no1), purchase().messages); !g.pass) return refusedBy(g);
    s.setDate(no1, program == 1 ? QDate(2026, 3, 5) : QDate(2026, 3, 6));
    return {};
}

// The purchases' own: a correction, a remark, a scanner's file.

Outcome correctionOp()
{
    auto s = purchases();
    const qint64 no1 = documentNo1(kEntered);
    const qint64 line = firstLineOf(no1);
    if (!s.storedLine(line)) return Outcome::refused({});
    const LineEntry e = entry("A1", "9");
    if (const Guard g = s.checkEntry(e, no1, line); !g.pass) return refusedBy(g);
    s.confirmCorrection(line, e);
    return {};
}

Outcome remarkOp()
{
    auto s = purchases();
    const qint64 no1 = documentNo1(kEntered);
    if (const Guard g = DocumentService::guardEdit(s.head(no1), purchase().messages); !g.pass) return refusedBy(g);
    s.setMemo(no1, QStringLiteral("改"));
    return {};
}

// A scanner's file imported into document no1 (0: into the counts).
Outcome scanned(const QString& kind, const QByteArray& lines, qint64 no1)
{
    const QString file = QDir(shell::programFolder()).filePath(QStringLiteral("scan-%1.txt").arg(program));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return Outcome::failed(QStringLiteral("no scan file"));
    f.write(lines);
    f.close();
    const ImportResult r = ImportService(mainDb(), productDb()).run(*findImportKind(kind), file, no1);
    QFile::remove(file);
    switch (r.status) {
    case ImportResult::Status::Completed: return {};
    case ImportResult::Status::Refused: return Outcome::refused(r.error);
    default: return Outcome::failed(r.error);
    }
}

Outcome importOp() { return scanned(purchase().import.kind, "2,B1\r\n1,A1\r\n", documentNo1(kEntered)); }

// A scanner's pieces of one barcode imported into the kind's entered
// document: what its line row enters by hand.
Outcome importIntoOp(const DocumentRows& k, const char* barcode, int pieces)
{
    const QByteArray line = QByteArray("1,").append(barcode).append("\r\n");
    return scanned(k.member().import.kind, line.repeated(pieces), headNo1(k, k.entered));
}

// ---------------------------------------------------------------------------
// Settlement of the posted purchase (company_in_cwnew)

finance::SettlementService payments() { return finance::SettlementService(mainDb(), finance::companyInCwnew()); }

Outcome paymentSaveOp()
{
    auto s = payments();
    const QString number = QString::fromLatin1(kPosted);
    // The window proposes what is open when the document is chosen.
    QString due = finance::picture(s.totals(number).open(), finance::Picture::Plain);
    if (!msgbox::ask(QStringLiteral("确定要保存数据吗?"))) return Outcome::refused({});
    Outcome out;
    // The second clerk pays what is open, the first a part of it.
    const QString paid = program == 1 ? QStringLiteral("30.00") : due;
    for (;;) {
        switch (finance::SettlementService::checkAmounts(due, paid)) {
        case finance::AmountCheck::Zero: return Outcome::refused(QStringLiteral("您不能录入零金额"));
        case finance::AmountCheck::OverDue:
            out.asked << QStringLiteral("您录入的实际金额大于应收金额是否继续保存");
            if (!msgbox::ask(out.asked.last())) return Outcome::refused({});
            break;
        case finance::AmountCheck::Ok: break;
        }
        const finance::NewPayment p{QString::number(documentNo1(kPosted)), QStringLiteral("7"), number, due,
                                    {QStringLiteral("现金"), QStringLiteral("2026-03-02"), {}, paid}};
        try {
            s.addPayment(p);
            return out;
        } catch (const finance::OpenChanged& e) {
            // Paid meanwhile elsewhere: the checks run again on what is open now.
            due = finance::picture(e.open, finance::Picture::Plain);
        }
    }
}

// The seed's payment as the window's edit or delete reads it when the clerk
// chooses its row, then the window's checks and questions.
std::optional<std::pair<qint64, finance::PaymentRow>> chosenPayment(finance::SettlementService& s, Outcome& out,
                                                                    const QString& none, const QString& settledText)
{
    const qint64 rowid =
        mainDb().value(QStringLiteral("SELECT min(rowid) FROM %1").arg(finance::companyInCwnew().paymentTable)).toLongLong();
    const auto row = rowid ? s.payment(rowid) : std::nullopt;
    const auto settled = row ? s.documentSettled(row->table) : std::nullopt;
    if (!settled) out = Outcome::refused(none);
    else if (*settled) out = Outcome::refused(settledText);
    else return std::pair{rowid, *row};
    return std::nullopt;
}

Outcome paymentChangeOp()
{
    auto s = payments();
    Outcome out;
    const auto chosen = chosenPayment(s, out, finance::companyInCwnew().editFailure, QStringLiteral("你不能修改已经记帐的数据！"));
    if (!chosen) return out;
    const auto& [rowid, read] = *chosen;
    if (!msgbox::ask(QStringLiteral("确定要保存数据吗?"))) return Outcome::refused({});
    const finance::PaymentEntry e{QStringLiteral("支票"), QStringLiteral("2026-03-03"), {},
                                  program == 1 ? QStringLiteral("20.00") : QStringLiteral("25.00")};
    const QString due = finance::picture(read.due, finance::Picture::Plain);
    if (finance::SettlementService::checkAmounts(due, e.paid) == finance::AmountCheck::OverDue) {
        out.asked << QStringLiteral("您录入的实际金额大于应收金额是否继续保存");
        if (!msgbox::ask(out.asked.last())) return Outcome::refused({});
    }
    s.changePayment(rowid, read, e);
    return out;
}

Outcome paymentDeleteOp()
{
    auto s = payments();
    Outcome out;
    const auto chosen = chosenPayment(s, out, finance::kNoPaymentToDelete, QStringLiteral("你不能删除已经记帐的数据！"));
    if (!chosen) return out;
    if (!msgbox::ask(QStringLiteral("确定要删除此行的数据吗?"))) return Outcome::refused({});
    s.deletePayment(chosen->first, chosen->second);
    return out;
}

Outcome settleOp()
{
    auto s = payments();
    const QString number = QString::fromLatin1(kPosted);
    if (s.documentSettled(number).value_or(false)) return Outcome::refused(QStringLiteral("此单据号已经记帐过"));
    finance::GroupTotals t = s.totals(number);
    for (;;) {
        // What the clerk decided on: the round of questions that settled.
        Outcome out;
        if (!t.equal()) {
            out.asked << QStringLiteral("你的应付和应收不相等？");
            msgbox::info(out.asked.last());
        }
        out.asked << QStringLiteral("确定要记帐吗?记帐后将不能修改！");
        if (!msgbox::ask(out.asked.last())) return Outcome::refused({});
        try {
            out.text = s.settle(number, t);
            return out;
        } catch (const finance::TotalsChanged& e) {
            t = e.stored; // asked again on what is stored
        }
    }
}

// ---------------------------------------------------------------------------
// Master data

Outcome priceListSaveOp()
{
    masterdata::PriceList list(productDb(), mainDb());
    // The window edits the row it shows: B1, as it was read.
    masterdata::PriceListQuery q;
    q.barcode = QStringLiteral("B1");
    const std::vector<masterdata::PriceRow> shown = list.rows(q);
    if (shown.empty()) return Outcome::refused({});
    const masterdata::PriceEntry e{QStringLiteral("B1"), QStringLiteral("裤"), QStringLiteral("7.00"),
                                   QStringLiteral("12.00")};
    if (const auto r = list.check(e)) return Outcome::refused(r->message);
    list.write(e, shown.front());
    return {};
}

// A new article D1, as the price window adds it; a write the database
// refuses is shown with the window's text.
Outcome priceListAddOp()
{
    masterdata::PriceList list(productDb(), mainDb());
    const masterdata::PriceEntry e{QStringLiteral("D1"), QStringLiteral("帽"), QStringLiteral("4.00"),
                                   QStringLiteral("8.00")};
    if (const auto r = list.check(e)) return Outcome::refused(r->message);
    try {
        list.write(e, std::nullopt);
    } catch (const masterdata::RowChangedMeanwhile&) {
        throw;
    } catch (const db::DbError& failed) {
        return Outcome::refused(db::failureText(masterdata::kWriteFailed, failed));
    }
    return {};
}

// B1 deleted from the list the window shows.
Outcome priceListDeleteOp()
{
    masterdata::PriceList list(productDb(), mainDb());
    masterdata::PriceListQuery q;
    q.barcode = QStringLiteral("B1");
    if (list.rows(q).empty()) return Outcome::refused({});
    if (!msgbox::ask(QStringLiteral("确定要删除当前的记录吗？"))) return Outcome::refused({});
    // Gone meanwhile: the window lists what is stored, without a word.
    return list.remove(QStringLiteral("B1")) ? Outcome{} : Outcome::refused({});
}

// The barcode structure made 3 long, as the settings window saves it.
Outcome barcodeStructureSaveOp()
{
    settings::StructureFields f;
    f.total = QStringLiteral("3");
    if (const auto r = settings::checkBarcodeStructure(f)) return Outcome::refused(r->message);
    if (const auto r = settings::checkSegmentBounds(f)) return Outcome::refused(r->message);
    settings::saveBarcodeStructure(mainDb(), f);
    return {};
}

// The seed's supplier 7 ("P7") as the master-data window reads, changes and
// deletes it. The two programs change different boxes, so that one
// program's write over the other's is seen.
constexpr qint64 kSupplier = 7;

Outcome supplierChangeOp()
{
    masterdata::PartyTable t(mainDb(), masterdata::supplierMember());
    const std::optional<masterdata::PartyRow> read = t.row(kSupplier);
    if (!read) return Outcome::refused({});
    masterdata::PartyFields f = *read;
    (program == 1 ? f.tele : f.fax) = QStringLiteral("5550%1").arg(program);
    if (const auto r = t.check(f, kSupplier)) return Outcome::refused(r->message);
    t.update(*read, f);
    return {};
}

Outcome supplierDeleteOp()
{
    masterdata::PartyTable t(mainDb(), masterdata::supplierMember());
    if (!t.row(kSupplier)) return Outcome::refused({});
    if (!msgbox::ask(masterdata::supplierMember().deleteQuestion, msgbox::Icon::None)) return Outcome::refused({});
    // Gone meanwhile: the window lists what is stored, without a word.
    return t.remove(kSupplier) ? Outcome{} : Outcome::refused({});
}

// Counter 8 takes shop number 0009, whose sales no counter had.
Outcome counterChangeOp()
{
    masterdata::PartyTable t(mainDb(), masterdata::counterMember());
    const std::optional<masterdata::PartyRow> read = t.row(8);
    if (!read) return Outcome::refused({});
    masterdata::PartyFields f = *read;
    f.no = QStringLiteral("0009");
    if (const auto r = t.check(f, 8)) return Outcome::refused(r->message);
    t.update(*read, f);
    return {};
}

// Counter 8 ("P8") deleted from the counters' list.
Outcome counterDeleteOp()
{
    masterdata::PartyTable t(mainDb(), masterdata::counterMember());
    if (!t.row(8)) return Outcome::refused({});
    if (!msgbox::ask(masterdata::counterMember().deleteQuestion, msgbox::Icon::None)) return Outcome::refused({});
    // Gone meanwhile: the window lists what is stored, without a word.
    return t.remove(8) ? Outcome{} : Outcome::refused({});
}

// The counter money statistics (专柜利润统计) of counter P8, as stored runs.
Outcome profitRunOp()
{
    const finance::ProfitRun r = finance::ProfitService(mainDb()).run(QStringLiteral("P8"), QDate(2026, 3, 4));
    switch (r.outcome) {
    case finance::ProfitRun::Outcome::NoCounterChosen: return Outcome::refused(QStringLiteral("请先选择要统计的专柜"));
    case finance::ProfitRun::Outcome::UnknownCounter: return Outcome::refused(QStringLiteral("没有此专柜的数据"));
    case finance::ProfitRun::Outcome::NoSales: return Outcome::refused(QStringLiteral("没有你需要统计的数据!"));
    case finance::ProfitRun::Outcome::Done: break;
    }
    Outcome out;
    out.shown = QStringLiteral("run %1, %2 rows").arg(r.table1).arg(r.rows);
    return out;
}

// A counter added under shop number 0010, typed over the window's
// proposal (a proposal read before another program's change is only a
// proposal), each program with its own name.
Outcome counterAddOp()
{
    masterdata::PartyTable t(mainDb(), masterdata::counterMember());
    const masterdata::PartyFields f{QStringLiteral("0010"), program == 1 ? QStringLiteral("东店") : QStringLiteral("西店"),
                                    {}, {}, {}, {}};
    if (const auto r = t.check(f, std::nullopt)) return Outcome::refused(r->message);
    t.add(f);
    return {};
}

Outcome supplierSaveOp()
{
    masterdata::PartyTable t(mainDb(), masterdata::supplierMember());
    const masterdata::PartyFields f{{}, QStringLiteral("新供应商"), QStringLiteral("1"), {}, {}, {}};
    if (const auto r = t.check(f, std::nullopt)) return Outcome::refused(r->message);
    t.add(f);
    return {};
}

Outcome userAddOp()
{
    accounts::Users users(mainDb());
    const accounts::UserEntry e{QStringLiteral("clerk"), QStringLiteral("店员"), QStringLiteral("secret1"),
                                QStringLiteral("secret1"), QStringLiteral("店员组")};
    if (const auto c = users.check(e, true, {}, false); c != accounts::UserCheck::Ok)
        return Outcome::refused(accounts::userCheckMessage(c));
    users.add({e.id, e.name, e.group}, e.password);
    return {};
}

// The seed's user "staff" as the users page chooses it and the rights
// dialog writes it: the first program renames it, the second moves it to
// another group.
Outcome userChangeOp()
{
    accounts::Users users(mainDb());
    const std::optional<accounts::UserRecord> read = users.find(QStringLiteral("staff"));
    if (!read) return Outcome::refused({});
    accounts::UserEntry e{read->id, read->name, {}, {}, read->group};
    (program == 1 ? e.name : e.group) = program == 1 ? QStringLiteral("员工甲") : QStringLiteral("组二");
    if (const auto c = users.check(e, false, read->id, false); c != accounts::UserCheck::Ok)
        return Outcome::refused(accounts::userCheckMessage(c));
    if (!msgbox::ask(QStringLiteral("设置完成了吗？"))) return Outcome::refused({});
    accounts::UserRecord u = *read;
    u.name = e.name;
    u.group = e.group;
    if (!users.update(read->id, u, {}, read))
        return Outcome::refused(QStringLiteral("进行了非法操作，请核实要修改用户是否存在！"));
    return {};
}

Outcome userDeleteOp()
{
    if (!msgbox::ask(QStringLiteral("确定要删除该用户吗？"))) return Outcome::refused({});
    accounts::Users users(mainDb());
    if (!users.remove(QStringLiteral("staff"))) return Outcome::refused(QStringLiteral("管理员不能删除！"));
    return {};
}

// ---------------------------------------------------------------------------
// The colour code table (m_sehao), its seeded row 01 as the editor reads
// it. Both programs add code 02, each with its own text; they change the
// row's text each to their own.

// What the editor stored: the row of `code` holds the program's text, or
// the save was refused (its box) and nothing of it stored. The grid is read
// again after the save's commit, so it may show a later program's change:
// it is not part of the outcome.
Outcome codeTableStored(const QString& code, const QString& text, const QString& refusal)
{
    const QVariant stored = mainDb().value(QStringLiteral("SELECT memo FROM m_sehao WHERE id = ?"), {code});
    return stored.toString() == text ? Outcome{} : Outcome::refused(refusal);
}

const QString ownCodeText() { return program == 1 ? QStringLiteral("红") : QStringLiteral("蓝"); }

Outcome codeTableAddOp()
{
    settings::CodeTableEditor editor(mainDb(), settings::codeTableMembers()[0]);
    editor.load();
    editor.vAddCodeRow();
    editor.code = QStringLiteral("02");
    editor.text = ownCodeText();
    editor.vSaveCodeRow();
    return codeTableStored(QStringLiteral("02"), ownCodeText(), settings::kCodeTaken);
}

Outcome codeTableEditOp()
{
    settings::CodeTableEditor editor(mainDb(), settings::codeTableMembers()[0]);
    editor.load();
    if (editor.rows().empty()) return Outcome::refused({});
    editor.vEditCodeRow();
    editor.text = ownCodeText();
    editor.vSaveCodeRow();
    return codeTableStored(QStringLiteral("01"), ownCodeText(), settings::kChangedElsewhere);
}

Outcome codeTableDeleteOp()
{
    settings::CodeTableEditor editor(mainDb(), settings::codeTableMembers()[0]);
    editor.load();
    if (editor.rows().empty()) return Outcome::refused({});
    return editor.vDeleteCodeRow() ? Outcome{} : Outcome::refused(settings::kChangedElsewhere);
}

// ---------------------------------------------------------------------------
// The company's opening stock: 5 pieces of A1 entered into the list, and
// the list carried into stock.

stock::OpeningStock openingStock() { return stock::OpeningStock(mainDb(), productDb(), stock::company_in_kc(), QDate(2026, 3, 3)); }

Outcome said(const stock::Said& s) { return s.ok() ? Outcome{} : Outcome::refused(s.text); }

Outcome openingStockAddOp() { return said(openingStock().save({true, QStringLiteral("A1"), QStringLiteral("5"), {}})); }

// The grid's row of A1 (the seed's 5 pieces) as the window lists it, or
// nothing when the list holds none.
std::optional<stock::OpeningStock::ShownRow> openingStockRowShown()
{
    const auto r = mainDb().first(QStringLiteral("SELECT rowid, barcode, amount1 FROM company_init_kc WHERE barcode = 'A1' "
                                                 "ORDER BY rowid LIMIT 1"));
    if (!r) return std::nullopt;
    return stock::OpeningStock::ShownRow{r->value(0).toLongLong(), r->value(1).toString(), r->value(2), {}};
}

// What the clerk acted on: the row as his grid showed it.
Outcome actedOn(const stock::OpeningStock::ShownRow& row, Outcome out)
{
    if (out.status == QLatin1String("done")) out.shown = QStringLiteral("grid %1 x %2").arg(row.barcode, row.amount.toString());
    return out;
}

// 修改 on that row: each program types its own quantity over it.
Outcome openingStockEditOp()
{
    const auto shown = openingStockRowShown();
    if (!shown) return Outcome::refused({});
    return actedOn(*shown, said(openingStock().save({false, shown->barcode, program == 1 ? QStringLiteral("6") : QStringLiteral("7"),
                                                     {}, shown})));
}

Outcome openingStockDeleteOp()
{
    const auto shown = openingStockRowShown();
    if (!shown) return Outcome::refused(QStringLiteral("没有可以删除的记录"));
    if (!msgbox::ask(QStringLiteral("你确定要删除吗?"))) return Outcome::refused({});
    return actedOn(*shown, said(openingStock().remove(*shown)));
}

// The scanner's file of counted opening stock imported into the list.
Outcome openingStockImportOp() { return scanned(QStringLiteral("companyqc"), "2,A1\r\n1,B1\r\n", 0); }

// The company's safety stock of A1 (the seed's 10/5/3/7), as the settings
// window saves it and the query window changes and deletes it.
stock::SafetySetting ownSafety() { return program == 1 ? stock::SafetySetting{20, 8, 2, 4} : stock::SafetySetting{30, 9, 1, 5}; }

Outcome safetySaveOp()
{
    stock::saveSafetySettings(mainDb(), stock::HolderKind::Company, stock::kCompanyHolder, {QStringLiteral("A1")}, ownSafety());
    return {};
}

// The query's first row, as the query window stands on it: its numbers.
std::optional<stock::SafetySetting> safetyRowListed()
{
    stock::SettingsCriteria company;
    company.barcodes = {QStringLiteral("A1")};
    stock::querySafetySettings(mainDb(), company);
    const auto r = mainDb().first(QStringLiteral("SELECT maxkucuen, safekucuen, dateprv, indate FROM safesetquery LIMIT 1"));
    if (!r) return std::nullopt;
    return stock::SafetySetting{r->value(0).toLongLong(), r->value(1).toLongLong(), r->value(2).toLongLong(), r->value(3).toLongLong()};
}

// What the clerk acted on: the row's numbers as his grid showed them.
Outcome actedOn(const stock::SafetySetting& s)
{
    Outcome out;
    out.shown = QStringLiteral("grid %1/%2/%3/%4").arg(s.maxkucuen).arg(s.safekucuen).arg(s.dateprv).arg(s.indate);
    return out;
}

Outcome safetyModifyOp()
{
    const auto shown = safetyRowListed();
    if (!shown) return Outcome::refused({});
    return stock::modifySafetySetting(mainDb(), stock::HolderKind::Company, stock::kCompanyHolder, QStringLiteral("A1"), *shown,
                                      ownSafety())
               ? actedOn(*shown)
               : Outcome::refused(QStringLiteral("修改出错，请检查设置！"));
}

Outcome safetyDeleteOp()
{
    const auto shown = safetyRowListed();
    if (!shown) return Outcome::refused({});
    if (!msgbox::ask(QStringLiteral("确定要删除吗？"))) return Outcome::refused({});
    return stock::deleteSafetySetting(mainDb(), stock::HolderKind::Company, stock::kCompanyHolder, QStringLiteral("A1"), *shown)
               ? actedOn(*shown)
               : Outcome::refused(settings::kChangedElsewhere);
}

Outcome openingStockCarryOp()
{
    if (!msgbox::ask(QStringLiteral("确定要导入库存吗？"))) return Outcome::refused({});
    return said(openingStock().carry());
}

// ---------------------------------------------------------------------------
// The company record, as its window reads and saves it: each program
// changes its own box.

Outcome companyRecordSaveOp()
{
    masterdata::CompanyRecord record(mainDb());
    const std::optional<masterdata::PartyFields> read = record.load();
    masterdata::PartyFields f = read.value_or(masterdata::PartyFields{});
    (program == 1 ? f.tele : f.fax) = QStringLiteral("5550%1").arg(program);
    record.save(f, read);
    return {};
}

// ---------------------------------------------------------------------------
// The tills' price records (Bar_Temp) in the data-transfer window: each
// program queries its own barcode, so that whose records they are shows.

QString priceRecordsShown()
{
    QStringList rows;
    for (const auto& r : productDb().rows(QStringLiteral("SELECT Barcode, Discount FROM Bar_Temp ORDER BY rowid")))
        rows << r.at(0).toString() + u'|' + r.at(1).toString();
    return QStringLiteral("records ") + rows.join(u';');
}

// The window opened and its query run: the records it then shows, or the
// word that another program's query replaced them before the grid read them.
Outcome priceRecordsQuery(pos::PriceRecords& records)
{
    records.open();
    pos::PriceCriteria c;
    c.barcode = ownBarcode();
    records.fill(c);
    Outcome out;
    out.shown = priceRecordsShown();
    if (!records.ours()) return Outcome::refused(pos::PriceRecords::replacedMessage());
    return out;
}

Outcome replacedOr(pos::PriceRecords::Change c, Outcome done)
{
    return c == pos::PriceRecords::Change::Replaced ? Outcome::refused(pos::PriceRecords::replacedMessage()) : done;
}

Outcome priceRecordsOpenOp()
{
    pos::PriceRecords records(productDb());
    Outcome out;
    out.shown = records.open() ? QStringLiteral("emptied") : QStringLiteral("kept another's records");
    return out;
}

Outcome priceRecordsFillOp()
{
    pos::PriceRecords records(productDb());
    return priceRecordsQuery(records);
}

// 8折 on the records the query showed.
Outcome priceRecordsDiscountOp()
{
    pos::PriceRecords records(productDb());
    const Outcome shown = priceRecordsQuery(records);
    if (shown.status != QLatin1String("done")) return shown;
    if (!msgbox::ask(QStringLiteral("确定要打8折吗？"))) return Outcome::refused({});
    return replacedOr(records.multiplyDiscounts(QStringLiteral("0.8")), shown);
}

// The grid's save of the first record's discount.
Outcome priceRecordsSaveOp()
{
    pos::PriceRecords records(productDb());
    const Outcome shown = priceRecordsQuery(records);
    if (shown.status != QLatin1String("done")) return shown;
    const qint64 first = productDb().value(QStringLiteral("SELECT min(rowid) FROM Bar_Temp")).toLongLong();
    if (!first) return Outcome::refused({});
    return replacedOr(records.setDiscount(first, QStringLiteral("0.5")), shown);
}

// 传输, then the server's send: the records are approved only while they
// are this window's, and the tills get them only as approved.
Outcome priceRecordsSendOp()
{
    pos::PriceRecords records(productDb());
    Outcome shown = priceRecordsQuery(records);
    if (shown.status != QLatin1String("done")) return shown;
    if (!msgbox::ask(QStringLiteral("确定要传输吗？"))) return Outcome::refused({});
    if (records.approve() == pos::PriceRecords::Change::Replaced)
        return Outcome::refused(pos::PriceRecords::replacedMessage());
    std::optional<db::DbError> failure;
    bool replaced = false;
    const std::vector<pos::SendRecord> sent = pos::priceRecords(productDb().path(), &failure, &replaced);
    if (failure) throw *failure;
    if (replaced) return Outcome::refused(QStringLiteral("the server sends no records changed after the 传输"));
    QStringList rows;
    for (const pos::SendRecord& r : sent) rows << r.fields[0] + u'|' + r.fields[3];
    const QString tills = QStringLiteral("records ") + rows.join(u';');
    // Records other than ours may go out only as another program's later
    // 传输 approved them: ours were replaced before the send. Asked of the
    // file again, so that a server sending what nobody approved shows.
    if (tills != shown.shown && pos::priceRecordsApproved(productDb()))
        return Outcome::refused(pos::PriceRecords::replacedMessage());
    shown.shown += QStringLiteral(" sent ") + tills;
    return shown;
}

// ---------------------------------------------------------------------------
// The seed's VIP card as the VIP window reads it into its boxes and saves
// it: the first program changes the telephone, the second the address.

qint64 vipNo() { return productDb().value(QStringLiteral("SELECT min(\"No\") FROM VIP_Data")).toLongLong(); }

Outcome vipChangeOp()
{
    pos::VipRegister reg(productDb());
    const qint64 no = vipNo();
    if (!no) return Outcome::refused(QStringLiteral("没有记录可以修改"));
    const pos::VipCard read = reg.card(no);
    pos::VipCard c = read;
    (program == 1 ? c.Tele : c.Address) = program == 1 ? QStringLiteral("5551") : QStringLiteral("北路2号");
    if (const auto r = pos::checkVipEntry(c)) return Outcome::refused(r->message);
    reg.greetOnSave(c, shell::today());
    return reg.update(no, read, c) ? Outcome{} : Outcome::refused(settings::kChangedElsewhere);
}

// A new card, each program with its own holder (cards may repeat).
Outcome vipAddOp()
{
    pos::VipRegister reg(productDb());
    const pos::VipCard c{QStringLiteral("8001"), program == 1 ? QStringLiteral("张三") : QStringLiteral("李四"), {},
                         QStringLiteral("男"), {}, {}, {}, QStringLiteral("1980-01-01"), {}, QStringLiteral("2026-03-03"), {}};
    if (const auto r = pos::checkVipEntry(c)) return Outcome::refused(r->message);
    reg.greetOnSave(c, shell::today());
    reg.add(c);
    return {};
}

// The list's first card deleted as the list shows it.
Outcome vipDeleteOp()
{
    pos::VipRegister reg(productDb());
    const qint64 no = vipNo();
    if (!no) return Outcome::refused(QStringLiteral("没有记录可以删除"));
    const pos::VipCard shown = reg.card(no);
    if (!msgbox::ask(QStringLiteral("确定要删除吗?"))) return Outcome::refused({});
    return reg.remove(no, shown) ? Outcome{} : Outcome::refused(settings::kChangedElsewhere);
}

// ---------------------------------------------------------------------------
// The tills' sales the POS server stored, imported into counter sales
// documents: the seed's sales of shop 0007 (counter 7) and of shop 0009, a
// shop no counter has until counter-change gives counter 8 its number.

Outcome tillImportOp()
{
    const pos::TillImportResult r = pos::TillSalesImport(mainDb(), productDb()).run();
    switch (r.status) {
    case pos::TillImportResult::Status::NoCounters: return Outcome::refused(QStringLiteral("no counters"));
    case pos::TillImportResult::Status::Failed: return Outcome::failed(r.error);
    case pos::TillImportResult::Status::Completed: break;
    }
    Outcome out;
    out.shown = QStringLiteral("documents ") + r.documents.join(u',');
    return out;
}

// The POS server, a real engine as its own tests start one, stores two
// sales lines of shop 0007 that a till sends; its settings name the set's
// product database.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

Outcome tillvexSalesOp()
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(pos::Engine::kLogFolder);
    QFile ini(QDir(folder.path()).filePath(QStringLiteral("Vandrel.INI")));
    if (!ini.open(QIODevice::WriteOnly)) return Outcome::failed(QStringLiteral("no settings file"));
    ini.write(QStringLiteral("[OUT]\nJRQPort1=0\nJRQPort2=0\n[DATABASE]\nProductDatabase=%1\n")
                  .arg(db::accountSetFiles(shell::programFolder(), serverSet).productDb)
                  .toUtf8());
    ini.close();
    pos::Engine engine(folder.path());
    engine.start(QHostAddress(QHostAddress::LocalHost));
    tillsim::TillSimulator till;
    Outcome out;
    if (!till.connectTo(engine.server1()->port()) || !waitFor([&] { return engine.server1()->shopCount() > 0; }))
        out = Outcome::failed(QStringLiteral("the till did not connect"));
    else if (!till.sendRaw(tillsim::TillSimulator::saleStream(2, "0007")))
        out = Outcome::failed(QStringLiteral("the till could not send"));
    else if (!waitFor([&] { return engine.storedCount() >= 2; }, 5000))
        // A set another program has claimed (to clear it) is not opened:
        // the records wait in the server's journal until the claim ends.
        out = engine.storedCount() == 0 ? Outcome::refused(QStringLiteral("the records wait: the set is held"))
                                        : Outcome::failed(QStringLiteral("the server stored %1 of 2 records").arg(engine.storedCount()));
    till.close();
    engine.stop(2000);
    return out;
}

// ---------------------------------------------------------------------------
// Account sets: the set password of 甲 (none in the seed) set, each
// program to its own.

// ---------------------------------------------------------------------------
// Stock window, queries and their prints. The two programs ask for
// different things (the first for A1, the second for B1), so that each
// one's grid and print show whose run they are.

QString ownBarcode() { return program == 1 ? QStringLiteral("A1") : QStringLiteral("B1"); }

// Rows of a statement as the clerk reads them: cells by "|", rows by ";".
QString rowsText(const QString& sql, const QVariantList& args = {})
{
    QStringList rows;
    for (const auto& r : mainDb().rows(sql, args)) {
        QStringList cells;
        for (const QVariant& v : r) cells << (v.isNull() ? QString() : v.toString());
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

// What the print of a template shows, started as every window starts it.
QString printed(const QString& reportTemplate)
{
    report::ReportControl control;
    report::preparePreview(control, module1().gMainDbPath, shell::programFolder(), reportTemplate);
    if (!control.start()) return QStringLiteral("print failed");
    return QStringLiteral("print ") + report::lastReport().text.split(u'\n').join(u'/');
}

const stock::StockFormMember& companyStock() { return stock::company_kc_form(); }

// The statistics run for the program's barcode, with its grid and totals.
QString stockRun(stock::StockRun& run, Outcome& out)
{
    const stock::StockCriteria c{ownBarcode()};
    const stock::RunOutcome r = run.run(c);
    if (r.status != stock::RunOutcome::Status::Done) out = Outcome::refused(r.message);
    const stock::StockTotals t = run.totals();
    return QStringLiteral("grid %1 totals %2/%3")
        .arg(rowsText(QStringLiteral("SELECT barcode, amount1 FROM %1 ORDER BY rowid").arg(companyStock().side().statistics)))
        .arg(t.quantity)
        .arg(t.money);
}

Outcome stockRunOp()
{
    Outcome out;
    stock::StockRun run(mainDb(), companyStock());
    out.shown = stockRun(run, out);
    msgbox::info(QStringLiteral("统计结束！"));
    const stock::StockCriteria c{ownBarcode()};
    if (run.feedPrint(run.header(c), {}, {})) out.shown += u' ' + printed(companyStock().report);
    return out;
}

// What 刷新 shows: the figures, or the refusal when another program's
// start or import replaced this one's counts.
void showTaking(const stock::TakingFigures& f, Outcome& out)
{
    if (f.replaced) {
        out.status = QStringLiteral("refused");
        out.text = stock::Stocktaking::replacedMessage();
        return;
    }
    out.shown += QStringLiteral(" counted %1 book %2 %3 %4").arg(f.counted).arg(f.book).arg(f.heading).arg(f.difference);
}

// 盘点: the statistics, the counts emptied, the counted pieces imported, 刷新.
Outcome stocktakingOp()
{
    Outcome out;
    stock::StockRun run(mainDb(), companyStock());
    out.shown = stockRun(run, out);
    stock::Stocktaking taking(mainDb(), companyStock());
    taking.start();
    const Outcome counted =
        scanned(companyStock().taking->importKind, QByteArray("1,").append(ownBarcode().toLatin1()).append("\r\n").repeated(4), 0);
    if (counted.status != QLatin1String("done")) return counted;
    showTaking(taking.refresh(), out);
    return out;
}

// 刷新 on the statistics just run, nothing counted.
Outcome refreshOp()
{
    Outcome out;
    stock::StockRun run(mainDb(), companyStock());
    out.shown = stockRun(run, out);
    msgbox::info(QStringLiteral("统计结束！"));
    showTaking(stock::Stocktaking(mainDb(), companyStock()).refresh(), out);
    return out;
}

QString totalsText(const documents::Totals& t) { return QStringLiteral("totals %1/%2").arg(t.quantityText, t.moneyText); }

Outcome lineQueryOp()
{
    const queries::LineQueryMember& m = *queries::findLineQueryMember(QStringLiteral("company_in_barcode"));
    queries::LineQueryRunner runner(mainDb(), queries::companyPurchaseSource());
    const queries::RunRequest request{queries::Criterion::BarcodePrefix, {ownBarcode().left(1)}};
    Outcome out;
    if (runner.run(request) == 0) msgbox::info(QStringLiteral("没有符合条件的记录！"));
    const queries::View view = runner.fixed(queries::View());
    const queries::Condition shown = runner.viewSelect(view);
    const documents::Totals t = runner.totals(view);
    out.shown = QStringLiteral("grid %1 %2").arg(rowsText(shown.sql, shown.values), totalsText(t));
    msgbox::info(QStringLiteral("查询结束！"));
    runner.fillPrintTables(view, request.criterion, request.texts, request.posting, queries::sortItems().first().caption, t);
    out.shown += u' ' + printed(m.reportTemplate);
    return out;
}

Outcome combinedQueryOp()
{
    documents::CombinedQueryService q(mainDb(), documents::purchaseQueryKind());
    documents::QueryCriteria c;
    c.barcode = ownBarcode();
    Outcome out;
    q.run(c);
    const documents::Totals t = q.totals();
    out.shown = QStringLiteral("rows %1 %2").arg(q.workRows()).arg(totalsText(t));
    msgbox::info(QStringLiteral("查询结束！"));
    q.fillPrintTables(c, t.quantityText, t.moneyText);
    out.shown += u' ' + printed(documents::purchaseQueryKind().reportTemplate);
    return out;
}

Outcome rankingOp()
{
    const queries::RankingMember m = queries::companyPurchaseRanking();
    queries::LineQueryRunner runner(mainDb(), m.source);
    queries::RankingCriteria c;
    c.barcode = ownBarcode();
    const queries::RankingOutcome r = queries::runRanking(mainDb(), runner, m, c, std::nullopt, -1);
    Outcome out;
    const documents::Totals t = runner.totals(r.view);
    out.shown = QStringLiteral("rows %1 %2").arg(r.rows).arg(totalsText(t));
    msgbox::info(QStringLiteral("统计结束！"));
    runner.fillPrintTables(r.view, queries::lastRunCriteria(m, c), t);
    out.shown += u' ' + printed(m.reportTemplate);
    return out;
}

// ---------------------------------------------------------------------------
// Account sets: the seed's second set 甲 beside the entered one.

const QString kOtherSet = QStringLiteral("甲");

accounts::AccountSets sets() { return accounts::AccountSets(shell::baseDb(), shell::programFolder()); }
Outcome refusedUnlessEmpty(const QString& message) { return message.isEmpty() ? Outcome{} : Outcome::refused(message); }

// Hashing is slow on purpose; one hash serves every set a run makes.
const QString& adminHash()
{
    static const QString h = secret::hashPassword(QStringLiteral("admin123"));
    return h;
}

Outcome setCreateOp()
{
    if (const QString m = sets().checkNewName(QStringLiteral("新账套")); !m.isEmpty()) return Outcome::refused(m);
    return refusedUnlessEmpty(sets().createHashed(QStringLiteral("新账套"), {}, adminHash()));
}

Outcome setRenameOp()
{
    const QString to = program == 1 ? QStringLiteral("乙") : QStringLiteral("丙");
    if (const QString m = sets().checkNewName(to, kOtherSet); !m.isEmpty()) return Outcome::refused(m);
    if (!msgbox::ask(QStringLiteral("确定要修改账套名称吗？"))) return Outcome::refused({});
    return refusedUnlessEmpty(sets().rename(kOtherSet, to, {}));
}

Outcome setDeleteOp()
{
    if (!sets().exists(kOtherSet)) return Outcome::refused(accounts::kNoSuchSet);
    if (!msgbox::ask(QStringLiteral("确定要删除该账套吗？"))) return Outcome::refused({});
    return refusedUnlessEmpty(sets().remove(kOtherSet, {}));
}

Outcome setPasswordOp()
{
    return refusedUnlessEmpty(sets().changePassword(kOtherSet, {}, program == 1 ? QStringLiteral("pw-one") : QStringLiteral("pw-two")));
}

Outcome setClearOp()
{
    if (!msgbox::ask(QStringLiteral("确定要清空数据吗？"))) return Outcome::refused({});
    return refusedUnlessEmpty(accounts::clearHeldAccountSet(shell::accountSetUsage(), mainDb(), productDb(), adminHash()));
}

std::vector<Operation> makeOperations()
{
    const auto op = [](const char* name, std::function<Outcome()> run, bool ofSets = false, bool ofServer = false) {
        return Operation{QString::fromLatin1(name), [run] { return guarded(run); }, ofSets, ofServer};
    };
    const auto query = [](const char* name, std::function<Outcome()> run) {
        return Operation{QString::fromLatin1(name), [run] { return guarded(run); }, false, false, true};
    };
    return {
        op("line", [] { return lineOp(kPurchases, "C1", "5"); }),
        op("merge", [] { return lineOp(kPurchases, "A1", "4"); }),
        op("correction", correctionOp),
        op("line-delete", [] { return lineDeleteOp(kPurchases); }),
        op("document-delete", [] { return documentDeleteOp(kPurchases); }),
        op("remark", remarkOp),
        op("document-new", documentNewOp),
        op("document-party", documentPartyOp),
        op("document-date", documentDateOp),
        op("post", [] { return postOp(kPurchases); }),
        op("reversal", [] { return reversalOp(kPurchases); }),
        op("import", importOp),
        op("delivery-line", [] { return lineOp(kDelivery, "B1", "30"); }),
        op("delivery-line-delete", [] { return lineDeleteOp(kDelivery); }),
        op("delivery-delete", [] { return documentDeleteOp(kDelivery); }),
        op("delivery-post", [] { return postOp(kDelivery); }),
        op("delivery-reversal", [] { return reversalOp(kDelivery); }),
        op("delivery-import", [] { return importIntoOp(kDelivery, "B1", 30); }),
        op("transfer-line", [] { return lineOp(kTransfer, "A1", "2"); }),
        op("transfer-line-delete", [] { return lineDeleteOp(kTransfer); }),
        op("transfer-delete", [] { return documentDeleteOp(kTransfer); }),
        op("transfer-post", [] { return postOp(kTransfer); }),
        op("transfer-reversal", [] { return reversalOp(kTransfer); }),
        op("transfer-import", [] { return importIntoOp(kTransfer, "A1", 2); }),
        op("payment-save", paymentSaveOp),
        op("payment-change", paymentChangeOp),
        op("payment-delete", paymentDeleteOp),
        op("settle", settleOp),
        op("price-list-save", priceListSaveOp),
        op("supplier-save", supplierSaveOp),
        op("user-add", userAddOp),
        op("user-change", userChangeOp),
        op("user-delete", userDeleteOp),
        op("price-list-add", priceListAddOp),
        op("price-list-delete", priceListDeleteOp),
        op("barcode-structure-save", barcodeStructureSaveOp),
        op("supplier-change", supplierChangeOp),
        op("supplier-delete", supplierDeleteOp),
        op("counter-add", counterAddOp),
        op("counter-change", counterChangeOp),
        op("counter-delete", counterDeleteOp),
        op("profit-run", profitRunOp),
        op("code-table-add", codeTableAddOp),
        op("code-table-edit", codeTableEditOp),
        op("code-table-delete", codeTableDeleteOp),
        op("opening-stock-add", openingStockAddOp),
        op("opening-stock-carry", openingStockCarryOp),
        op("opening-stock-edit", openingStockEditOp),
        op("opening-stock-delete", openingStockDeleteOp),
        op("opening-stock-import", openingStockImportOp),
        op("safety-save", safetySaveOp),
        op("safety-modify", safetyModifyOp),
        op("safety-delete", safetyDeleteOp),
        op("company-record-save", companyRecordSaveOp),
        op("price-records-open", priceRecordsOpenOp),
        op("price-records-fill", priceRecordsFillOp),
        op("price-records-discount", priceRecordsDiscountOp),
        op("price-records-save", priceRecordsSaveOp),
        Operation{QStringLiteral("price-records-send"), [] { return guarded(priceRecordsSendOp); }, false, false, false, true},
        op("vip-change", vipChangeOp),
        op("vip-add", vipAddOp),
        op("vip-delete", vipDeleteOp),
        op("till-import", tillImportOp),
        op("tillvex-sales", tillvexSalesOp, false, true),
        query("stock-run", stockRunOp),
        op("stocktaking", stocktakingOp),
        op("refresh", refreshOp),
        query("line-query", lineQueryOp),
        query("combined-query", combinedQueryOp),
        query("ranking", rankingOp),
        op("set-create", setCreateOp, true),
        op("set-rename", setRenameOp, true),
        op("set-delete", setDeleteOp, true),
        op("set-password", setPasswordOp, true),
        op("set-clear", setClearOp, true),
    };
}

} // namespace

void setProgram(int number) { program = number; }
void setServerSet(const QString& setName) { serverSet = setName; }

void preparePrinting(const QString& folder)
{
    report::setInstalledTemplateFolder(QStringLiteral(TOVALIN_REPORT_DIR));
    report::setPrintDate(shell::today);
    report::setHeadless(folder);
}

const std::vector<Operation>& operations()
{
    static const std::vector<Operation> all = makeOperations();
    return all;
}

const Operation* findOperation(const QString& name)
{
    for (const Operation& o : operations())
        if (o.name == name) return &o;
    return nullptr;
}

void seed()
{
    auto& d = mainDb();
    // Barcodes of two characters, as the seed's articles are: the price
    // list's saves check them against it.
    settings::StructureFields structure;
    structure.total = QStringLiteral("2");
    settings::saveBarcodeStructure(d, structure);
    addMemberParties(d, {7, 8});
    for (const char* b : {"A1", "B1", "C1"}) {
        productDb().exec(QStringLiteral("INSERT INTO bar (Barcode, Name, Price, costprice, Discount) "
                                        "VALUES (?, '衣', '10.00', '6.00', 1)"),
                         {b});
        d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('1', ?, 6, 50, 300)", {b});
        d.exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES (?, NULL, 50, 0)", {b});
        // Both counters keep counts of every article, none in stock yet.
        for (const char* counter : {"7", "8"})
            d.exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES (?, ?, 0, 0)", {b, counter});
    }
    const QDate day(2026, 3, 1);
    // A kind's entered document (its number 1) and its posted one (number 2).
    const auto documents = [&](const DocumentRows& k, const QStringList& parties, const std::vector<LineEntry>& entered,
                               const std::vector<LineEntry>& posted) {
        auto s = serviceOf(k);
        const auto make = [&](const std::vector<LineEntry>& lines) {
            const qint64 no1 = s.vNewDocument(day);
            for (int role = 0; role < parties.size(); ++role) s.setParty(no1, parties[role], role);
            for (const LineEntry& e : lines) s.writeLine(no1, e);
            return no1;
        };
        make(entered);
        s.vPostDocument(make(posted), day);
    };
    documents(kPurchases, {QStringLiteral("7|P7")}, {entry("A1", "3")}, {entry("A1", "3"), entry("B1", "2")});
    // 10.00 of the posted purchase's 50.00 paid.
    payments().addPayment({QString::number(documentNo1(kPosted)), QStringLiteral("7"), QString::fromLatin1(kPosted),
                           QStringLiteral("50.00"), {QStringLiteral("现金"), QStringLiteral("2026-03-02"), {}, QStringLiteral("10.00")}});
    // Counter 7 receives 3 A1 and 2 B1 and sends 1 A1 on to counter 8; 2 A1
    // wait to go to counter 7, 1 B1 to go from 7 to 8.
    documents(kDelivery, {QStringLiteral("7|P7")}, {entry("A1", "2")}, {entry("A1", "3"), entry("B1", "2")});
    documents(kTransfer, {QStringLiteral("P7"), QStringLiteral("P8")}, {transferLine("B1", "1")}, {transferLine("A1", "1")});
    d.exec("INSERT INTO m_sehao (id, memo) VALUES ('01', '白')");
    accounts::Users(d).add({QStringLiteral("staff"), QStringLiteral("员工"), QStringLiteral("店员组")}, {});
    d.exec("UPDATE zhuangui_base SET zhuanguiNo = printf('%04d', zhuangui_id)");
    for (const char* shop : {"0007", "0009"})
        productDb().exec(QStringLiteral("INSERT INTO Sale (Barcode, \"Date\", Name, Number, Price, Discount, \"Sum\", Shop) "
                                        "VALUES ('A1', '2026-03-02', '衣', '1', '10.00', '1', '10.00', ?)"),
                         {shop});
    stock::saveSafetySettings(d, stock::HolderKind::Company, stock::kCompanyHolder, {QStringLiteral("A1")}, {10, 5, 3, 7});
    // 5 pieces of A1 in the opening stock's list.
    openingStock().save({true, QStringLiteral("A1"), QStringLiteral("5"), {}});
    pos::VipRegister(productDb()).add({QStringLiteral("V001"), QStringLiteral("王"), {}, QStringLiteral("女"), QStringLiteral("5550"),
                                       {}, QStringLiteral("南路1号"), QStringLiteral("1990-05-05"), {}, QStringLiteral("2026-01-01"), {}});
    if (const QString m = sets().createHashed(kOtherSet, {}, adminHash()); !m.isEmpty())
        throw db::DbError(QStringLiteral("the seed's second set: ") + m);
}

bool isScratchTable(const QString& table)
{
    static const QRegularExpression scratch(QStringLiteral(
        "^(report_head|report_body|chonghong_.*|cg_query.*|query_.*|.*_padian|.*_sort|company_kc|zhuangui_kc|saler_kc|"
        "safesetquery|safequery|history_query|zhuangui_kc_sale|.*_temp_.*|zhuangui_reference|"
        "shengri_name|scratch_fill|sqlite_stat.*)$"));
    return scratch.match(table).hasMatch();
}

} // namespace interleave
