#include "documents/import_service.h"

#include "documents/collector_file.h"
#include "documents/document_member.h"
#include "documents/document_service.h"
#include "documents/line_writer.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/scratch.h"
#include "platform/msgbox/msgbox.h"
#include "shell/formats.h"
#include "shell/module1.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>

namespace documents {

namespace {

void unknownBarcode(const QString& barcode)
{
    msgbox::info(QStringLiteral("没有给该条码：") + barcode + QStringLiteral("建档,该条码信息将不导入！"));
}

// Reads the articles of the barcodes the file's lines name, up to a line
// the parser refuses, at once. The readings are not kept: reading a line
// again costs less than holding a reading of every line of a long file.
void loadArticles(const QStringList& lines, Articles& articles)
{
    CollectorParser parser;
    QStringList barcodes; // a barcode named again on the next line counts once
    try {
        for (const QString& line : lines) {
            const CollectorReading r = parser.read(line);
            if (!r.repeat && (barcodes.isEmpty() || barcodes.last() != r.barcode)) barcodes << r.barcode;
        }
    } catch (const std::logic_error&) { // a line the parser refuses
    }
    articles.load(barcodes);
}

// Thrown when the progress callback answers false; the import's
// transaction guard then rolls everything back.
struct Cancelled {};

} // namespace

// The import's progress: reading the file's lines is the first half of the
// work, writing the rows the second. The callback is asked every so often,
// not on every line.
class ImportService::Steps {
public:
    Steps(const ImportProgress& report, int lines) : report_(report), lines_(std::max(lines, 1)) {}
    void reading(int line) { at(line); }
    void writing(int row, int rows) { at(lines_ + int(qint64(row) * lines_ / std::max(rows, 1))); }
    void done() { ask(2 * lines_); }

private:
    void at(int done)
    {
        if (++calls_ % 256 == 0) ask(done);
    }
    void ask(int done)
    {
        if (report_ && !report_(done, 2 * lines_)) throw Cancelled{};
    }
    const ImportProgress& report_;
    int lines_;
    int calls_ = 0;
};

ImportService::ImportService(db::Database& main, db::Database& product)
    : main_(main), product_(product), article_(product)
{
}

ImportResult ImportService::run(const ImportKind& kind, const QString& file, qint64 docNo,
                                const ImportProgress& progress)
{
    // The file first: a cancelled dialog or an unreadable file leaves every
    // table as it was (the staging lists of the opening stock included).
    QFile f(file);
    if (file.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = collectorLines(f.readAll());
    f.close();

    article_.clear();
    Steps steps(progress, int(lines.size()));
    QStringList gone;
    try {
        // The reading pass and its messages come before the write lock: a
        // box the clerk leaves up must not hold off every other program.
        std::vector<Count> counts;
        std::vector<PartyRow> partyRows;
        if (kind.finish == ImportFinish::PartyOpening) partyRows = readPartyOpening(kind, lines, steps);
        else counts = readDocumentPieces(lines, steps);
        db::Transaction tx(main_);
        gone = leaveOutGoneArticles(counts, partyRows);
        main_.run(QStringLiteral("DELETE FROM %1").arg(kind.tempTable));
        db::markFilledHere(main_, kind.tempTable);
        if (kind.finish == ImportFinish::PartyOpening) {
            writePartyOpening(kind, partyRows, steps);
        } else {
            writeCounts(kind, counts, steps);
            if (kind.finish == ImportFinish::DocumentLines) finishDocumentLines(kind, docNo, counts, steps);
            if (kind.finish == ImportFinish::CompanyOpening) finishCompanyOpening(kind, steps);
        }
        steps.done(); // a cancel up to the last moment still writes nothing
        tx.commit();
    } catch (const Cancelled&) {
        return {ImportResult::Status::Cancelled, {}};
    } catch (const DocumentChanged& e) {
        return {ImportResult::Status::Refused, e.guard.text, e.guard.icon};
    } catch (const db::DbError& e) {
        return {ImportResult::Status::Failed, db::failureLogged(QStringLiteral("导入没有完成，单据和库存保持不变。"), e)};
    } catch (const std::exception& e) {
        return {ImportResult::Status::Failed, QString::fromUtf8(e.what())};
    }
    // Their boxes come after the commit, as the reading pass's before the write lock.
    for (const QString& barcode : gone) unknownBarcode(barcode);
    return {ImportResult::Status::Completed, {}};
}

QStringList ImportService::leaveOutGoneArticles(std::vector<Count>& counts, std::vector<PartyRow>& rows)
{
    QStringList barcodes;
    for (const Count& c : counts) barcodes << c.barcode;
    for (const PartyRow& r : rows) barcodes << r.barcode;
    article_.clear();
    article_.load(barcodes);
    QStringList gone;
    const auto isGone = [&](const QString& barcode) {
        if (article_(barcode).found) return false;
        if (!gone.contains(barcode)) gone << barcode;
        return true;
    };
    std::erase_if(counts, [&](const Count& c) { return isGone(c.barcode); });
    std::erase_if(rows, [&](const PartyRow& r) { return isGone(r.barcode); });
    for (PartyRow& r : rows) r.price = article_(r.barcode).price;
    return gone;
}

std::vector<ImportService::Count> ImportService::readDocumentPieces(const QStringList& lines, Steps& steps)
{
    loadArticles(lines, article_);
    QHash<QString, int> index;
    std::vector<Count> counts;
    int last = -1; // the count of the line before, when its article was found
    CollectorParser parser;
    for (int i = 0; i < lines.size(); ++i) {
        steps.reading(i);
        // A line the parser refused is refused again here, after the messages of the lines before it.
        const CollectorReading r = parser.read(lines[i]);
        // Most lines repeat the barcode before, as the count first spelled it.
        if (last >= 0 && r.barcode == counts[size_t(last)].barcode) {
            counts[size_t(last)].amount += 1;
            continue;
        }
        last = -1;
        if (!article_(r.barcode).found) {
            unknownBarcode(r.barcode);
            continue;
        }
        const QString k = barcodeKey(r.barcode);
        if (auto it = index.find(k); it != index.end()) {
            last = *it;
            counts[size_t(last)].amount += 1;
        } else {
            last = int(counts.size());
            index.insert(k, last);
            counts.push_back({r.barcode, r.remark, 1});
        }
    }
    return counts;
}

void ImportService::writeCounts(const ImportKind& kind, const std::vector<Count>& counts, Steps& steps)
{
    // Sixteen counts to a statement, the rest one by one, in order.
    constexpr size_t kRows = 16;
    const QString insert = QStringLiteral("INSERT INTO %1 (barcode, memo, amount) VALUES ").arg(kind.tempTable);
    const QString many = insert + QStringLiteral("(?, ?, ?),").repeated(kRows - 1) + QStringLiteral("(?, ?, ?)");
    for (size_t i = 0; i < counts.size();) {
        const size_t n = counts.size() - i >= kRows ? kRows : 1;
        QVariantList values;
        for (size_t k = i; k < i + n; ++k) {
            // A stocktaking's counts are its result; the other kinds report the pass that follows.
            if (kind.finish == ImportFinish::Stocktaking) steps.writing(int(k), int(counts.size()));
            values << counts[k].barcode << counts[k].memo << counts[k].amount;
        }
        main_.run(n == 1 ? insert + QStringLiteral("(?, ?, ?)") : many, values);
        i += n;
    }
}

std::vector<ImportService::PartyRow> ImportService::readPartyOpening(const ImportKind& kind, const QStringList& lines,
                                                                     Steps& steps)
{
    struct Party {
        bool found = false;
        QString id, name;
    };
    QHash<QString, Party> parties;
    auto party = [&](const QString& id) -> const Party& {
        if (auto it = parties.find(id); it != parties.end()) return *it;
        Party p;
        bool whole = false;
        const qint64 n = id.toLongLong(&whole);
        if (whole) {
            const auto r = main_.first(
                QStringLiteral("SELECT %1, name FROM %2 WHERE %1 = ?").arg(kind.partyKey, kind.partyTable), {n});
            if (r) p = {true, r->value(0).toString(), r->value(1).toString()};
        }
        return *parties.insert(id, p);
    };

    QHash<QString, int> index;
    std::vector<PartyRow> rows;
    CollectorParser parser;
    for (int i = 0; i < lines.size(); ++i) {
        steps.reading(i);
        const CollectorReading r = parser.read(lines[i]);
        const Articles::Article& a = article_(r.barcode);
        if (!a.found) {
            unknownBarcode(r.barcode);
            continue;
        }
        if (r.party.isEmpty()) continue;
        const Party& p = party(r.party);
        if (!p.found) {
            // The rows read so far stay; the lines after this one are not read.
            msgbox::info(QStringLiteral("没有编号为：") + r.party + QStringLiteral("的") + kind.partyWord +
                             QStringLiteral("建档，不能输入该条信息！"),
                         msgbox::Icon::Warning);
            break;
        }
        const QString k = barcodeKey(r.barcode) + QChar(0) + p.id;
        if (auto it = index.find(k); it != index.end()) {
            rows[size_t(*it)].amount1 += 1;
        } else {
            index.insert(k, int(rows.size()));
            rows.push_back({p.id, p.name, r.barcode, 1, a.price});
        }
    }
    return rows;
}

void ImportService::writePartyOpening(const ImportKind& kind, const std::vector<PartyRow>& rows, Steps& steps)
{
    const QString insert = QStringLiteral("INSERT INTO %1 (id, name, barcode, price, amount1, summoneny, flag) "
                                          "VALUES (?, ?, ?, ?, ?, ?, 1)")
                               .arg(kind.tempTable);
    for (size_t i = 0; i < rows.size(); ++i) {
        steps.writing(int(i), int(rows.size()));
        const PartyRow& r = rows[i];
        main_.run(insert, {r.id, r.name, r.barcode, r.price, r.amount1, r.price * r.amount1});
    }
}

void ImportService::finishDocumentLines(const ImportKind& kind, qint64 docNo, const std::vector<Count>& counts,
                                        Steps& steps)
{
    const DocumentFormMember& doc = kind.document();
    // Imported lines carry the head's parties like typed ones (ids by role,
    // a head that keeps names resolved to them), so posting, cancelling and
    // deleting them find the same stock rows (a kind without a party writes none).
    DocumentService service(main_, product_, doc);
    // Another program may have posted or deleted the document since its
    // window opened the import.
    service.requireEditable(docNo);
    const QStringList parties = service.headPartyIds(docNo);
    // The scratch table's rows, in order, as they were just written: every
    // one of a barcode the price list holds.
    std::vector<LinePiece> pieces;
    pieces.reserve(counts.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        steps.writing(int(i), int(counts.size()));
        pieces.push_back({counts[i].barcode, counts[i].amount, std::nullopt});
    }
    LineWriter(main_, product_, doc, &article_).writeAll(docNo, parties, pieces);
}

void ImportService::finishCompanyOpening(const ImportKind& kind, Steps& steps)
{
    const auto counts = main_.rows(QStringLiteral("SELECT barcode, amount FROM %1 ORDER BY rowid").arg(kind.tempTable));
    for (size_t i = 0; i < counts.size(); ++i) {
        steps.writing(int(i), int(counts.size()));
        const auto& c = counts[i];
        const QString barcode = c.at(0).toString();
        const double amount = numVal(c.at(1).toString());
        const double price = article_(barcode).price; // 0 for a barcode without an article
        const auto row = main_.first(
            QStringLiteral("SELECT rowid, amount1 FROM %1 WHERE barcode = ? ORDER BY rowid LIMIT 1").arg(kind.lineTable),
            {barcode});
        if (row) {
            const double qty = numVal(row->value(1).toString()) + amount;
            main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, price = ?, summoneny = ? WHERE rowid = ?").arg(kind.lineTable),
                      {qty, price, qty * price, row->value(0)});
        } else {
            main_.run(QStringLiteral("INSERT INTO %1 (barcode, amount1, price, summoneny) VALUES (?, ?, ?, ?)")
                          .arg(kind.lineTable),
                      {barcode, amount, price, amount * price});
        }
    }
}

} // namespace documents
