#include "documents/import_service.h"

#include "documents/collector_file.h"
#include "documents/document_member.h"
#include "documents/document_service.h"
#include "documents/line_writer.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/formats.h"
#include "shell/module1.h"

#include <QFile>
#include <stdexcept>

namespace documents {

namespace {

// Barcodes compare without regard to case, as the tables do.
QString key(const QString& barcode) { return barcode.toCaseFolded(); }

void unknownBarcode(const QString& barcode)
{
    msgbox::info(QStringLiteral("没有给该条码：") + barcode + QStringLiteral("建档,该条码信息将不导入！"));
}

// Counted pieces of one barcode in the scratch table, in order of arrival.
struct Count {
    QString barcode;
    QString memo;
    double amount = 0;
};

} // namespace

ImportService::ImportService(db::Database& main, db::Database& product)
    : main_(main), product_(product), article_(product)
{
}

ImportResult ImportService::run(const ImportKind& kind, const QString& file, qint64 docNo)
{
    // The file first: a cancelled dialog or an unreadable file leaves every
    // table as it was (the staging lists of the opening stock included).
    QFile f(file);
    if (file.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = collectorLines(f.readAll());
    f.close();

    article_.clear();
    try {
        db::Transaction tx(main_);
        main_.run(QStringLiteral("DELETE FROM %1").arg(kind.tempTable));
        if (kind.finish == ImportFinish::PartyOpening) {
            readPartyOpening(kind, lines);
        } else {
            readDocumentPieces(kind, lines);
            if (kind.finish == ImportFinish::DocumentLines) finishDocumentLines(kind, docNo);
            if (kind.finish == ImportFinish::CompanyOpening) finishCompanyOpening(kind);
        }
        tx.commit();
    } catch (const db::DbError& e) {
        return {ImportResult::Status::Failed, e.message()};
    } catch (const std::exception& e) {
        return {ImportResult::Status::Failed, QString::fromUtf8(e.what())};
    }
    return {ImportResult::Status::Completed, {}};
}

void ImportService::readDocumentPieces(const ImportKind& kind, const QStringList& lines)
{
    CollectorParser parser;
    QHash<QString, int> index;
    std::vector<Count> counts;
    for (const QString& line : lines) {
        const CollectorReading r = parser.read(line);
        if (!article_(r.barcode).found) {
            unknownBarcode(r.barcode);
            continue;
        }
        const QString k = key(r.barcode);
        if (auto it = index.find(k); it != index.end()) {
            counts[size_t(*it)].amount += 1;
        } else {
            index.insert(k, int(counts.size()));
            counts.push_back({r.barcode, r.remark, 1});
        }
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (barcode, memo, amount) VALUES (?, ?, ?)").arg(kind.tempTable);
    for (const Count& c : counts) main_.run(insert, {c.barcode, c.memo, c.amount});
}

void ImportService::readPartyOpening(const ImportKind& kind, const QStringList& lines)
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

    struct Row {
        QString id, name, barcode;
        double amount1 = 0, price = 0;
    };
    QHash<QString, int> index;
    std::vector<Row> rows;
    CollectorParser parser;
    for (const QString& line : lines) {
        const CollectorReading r = parser.read(line);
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
        const QString k = key(r.barcode) + QChar(0) + p.id;
        if (auto it = index.find(k); it != index.end()) {
            rows[size_t(*it)].amount1 += 1;
        } else {
            index.insert(k, int(rows.size()));
            rows.push_back({p.id, p.name, r.barcode, 1, a.price});
        }
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (id, name, barcode, price, amount1, summoneny, flag) "
                                          "VALUES (?, ?, ?, ?, ?, ?, 1)")
                               .arg(kind.tempTable);
    for (const Row& r : rows) main_.run(insert, {r.id, r.name, r.barcode, r.price, r.amount1, r.price * r.amount1});
}

void ImportService::finishDocumentLines(const ImportKind& kind, qint64 docNo)
{
    const DocumentFormMember& doc = kind.document();
    // Imported lines carry the head's parties like typed ones (ids by role,
    // a head that keeps names resolved to them), so posting, cancelling and
    // deleting them find the same stock rows (a kind without a party writes none).
    const QStringList parties = DocumentService(main_, product_, doc).headPartyIds(docNo);
    LineWriter writer(main_, product_, doc, &article_);
    const auto counts = main_.rows(QStringLiteral("SELECT barcode, amount FROM %1 ORDER BY rowid").arg(kind.tempTable));
    for (const auto& c : counts) {
        const QString barcode = c.at(0).toString();
        if (!article_(barcode).found) continue;
        writer.write(docNo, parties, {barcode, numVal(c.at(1).toString()), std::nullopt});
    }
}

void ImportService::finishCompanyOpening(const ImportKind& kind)
{
    const auto counts = main_.rows(QStringLiteral("SELECT barcode, amount FROM %1 ORDER BY rowid").arg(kind.tempTable));
    for (const auto& c : counts) {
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
