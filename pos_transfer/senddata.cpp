#include "pos_transfer/senddata.h"

#include "platform/db/database.h"
#include "pos_transfer/codec.h"

#include <QStringEncoder>

namespace pos {

namespace {

std::vector<SendRecord> readRecords(const QString& dbPath, int code, const QString& sql, QString* error)
{
    std::vector<SendRecord> out;
    try {
        db::Database db(dbPath);
        for (const QVariantList& row : db.rows(sql)) {
            SendRecord r{code, {}};
            for (int i = 0; i < 4; ++i) r.fields[std::size_t(i)] = row[i].toString();
            if (code == CmdVipCardRecord) r.fields[2] = QString::asprintf("%f", double(row[2].toFloat()));
            out.push_back(std::move(r));
        }
    } catch (const db::DbError& e) {
        if (error) *error = e.message();
    }
    return out;
}

} // namespace

std::vector<SendRecord> priceRecords(const QString& dbPath, QString* error)
{
    return readRecords(dbPath, CmdPriceRecord, QStringLiteral("SELECT Barcode, Name, Price, Discount FROM Bar_Temp ORDER BY rowid"), error);
}

std::vector<SendRecord> vipCardRecords(const QString& dbPath, QString* error)
{
    return readRecords(dbPath, CmdVipCardRecord,
                       QStringLiteral("SELECT CardNo, Cent, Discount, \"Date\" FROM Buy_VIP ORDER BY \"No\""), error);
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
