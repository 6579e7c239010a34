#include "pos_transfer/senddata.h"

#include "platform/db/database.h"
#include "pos_transfer/codec.h"

#include <QCryptographicHash>
#include <QStringEncoder>

namespace pos {

namespace {

// scratch_fill's row that holds the fingerprint of the approved records.
const QString kApproved = QStringLiteral("bar_temp approved");

std::vector<SendRecord> rowsOf(db::Database& db, int code, const QString& sql)
{
    std::vector<SendRecord> out;
    for (const QVariantList& row : db.rows(sql)) {
        SendRecord r{code, {}};
        for (int i = 0; i < 4; ++i) r.fields[std::size_t(i)] = row[i].toString();
        if (code == CmdVipCardRecord) r.fields[2] = QString::asprintf("%f", double(row[2].toFloat()));
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<SendRecord> readPriceRows(db::Database& db)
{
    return rowsOf(db, CmdPriceRecord, QStringLiteral("SELECT Barcode, Name, Price, Discount FROM Bar_Temp ORDER BY rowid"));
}

// The records' fields in order, each with its length so that no two lists
// of records give the same text; none for no records.
QString fingerprint(const std::vector<SendRecord>& records)
{
    if (records.empty()) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const SendRecord& r : records) {
        for (const QString& f : r.fields) {
            const QByteArray bytes = f.toUtf8();
            hash.addData(QByteArray::number(bytes.size()) + ':');
            hash.addData(bytes);
        }
        hash.addData(QByteArrayView(";"));
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Bar_Temp's rows, and whether they are those the last approval saw.
std::vector<SendRecord> readApproved(db::Database& db, bool& approved)
{
    std::vector<SendRecord> records = readPriceRows(db);
    approved = fingerprint(records) ==
               db.value(QStringLiteral("SELECT program FROM scratch_fill WHERE scratch = ?"), {kApproved}).toString();
    return records;
}

} // namespace

std::vector<SendRecord> priceRecords(const QString& dbPath, std::optional<db::DbError>* failure, bool* replaced)
{
    if (replaced) *replaced = false;
    try {
        db::Database db(dbPath);
        // One snapshot: a change committed between the two reads cannot pass as approved.
        db::Transaction read(db, db::Transaction::Lock::Read);
        bool approved = false;
        std::vector<SendRecord> records = readApproved(db, approved);
        read.commit();
        if (approved) return records;
        if (replaced) *replaced = true;
    } catch (const db::DbError& e) {
        if (failure) failure->emplace(e);
    }
    return {};
}

bool priceRecordsApproved(db::Database& product)
{
    bool approved = false;
    readApproved(product, approved);
    return approved;
}

void approvePriceRecords(db::Database& product)
{
    product.run(QStringLiteral("INSERT INTO scratch_fill (scratch, program) VALUES (?, ?) "
                               "ON CONFLICT (scratch) DO UPDATE SET program = excluded.program"),
                {kApproved, fingerprint(readPriceRows(product))});
}

std::vector<SendRecord> vipCardRecords(const QString& dbPath, std::optional<db::DbError>* failure)
{
    try {
        db::Database db(dbPath);
        return rowsOf(db, CmdVipCardRecord, QStringLiteral("SELECT CardNo, Cent, Discount, \"Date\" FROM Buy_VIP ORDER BY \"No\""));
    } catch (const db::DbError& e) {
        if (failure) failure->emplace(e);
    }
    return {};
}

QByteArray sendPayload(const SendRecord& r, bool* cut)
{
    QStringEncoder gbk("GB18030");
    QByteArray out = QByteArray::number(r.code) + ';';
    bool anyCut = false;
    for (const QString& f : r.fields) {
        const QByteArray bytes = gbk.encode(f);
        const std::string_view kept = cutAtCharBoundary(std::string_view(bytes.constData(), std::size_t(bytes.size())), kFieldBytes);
        anyCut = anyCut || kept.size() < std::size_t(bytes.size());
        out.append(kept.data(), qsizetype(kept.size()));
        out += ';';
    }
    if (cut) *cut = anyCut;
    return out;
}

} // namespace pos
