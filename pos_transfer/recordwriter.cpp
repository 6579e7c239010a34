#include "pos_transfer/recordwriter.h"

#include "platform/db/database.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>

namespace pos {

QString fieldText(const std::string& bytes)
{
    // Opening a code-page converter is costly; each thread keeps one.
    thread_local QStringDecoder gbk("GB18030", QStringConverter::Flag::Stateless);
    return gbk.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

QVariant saleDateTime(const QString& text)
{
    // Date and time are read apart: no time zone is involved, and none
    // should be (the till's local time is stored as it came).
    QString t = text.trimmed();
    if (t.size() == 14 && t.toULongLong() > 0) t = t.left(8) + u' ' + t.mid(8); // yyyyMMddHHmmss
    static const QRegularExpression separator(QStringLiteral("[ T]"));
    const qsizetype gap = t.indexOf(separator);
    const QString datePart = gap < 0 ? t : t.left(gap);
    const QString timePart = gap < 0 ? QString() : t.mid(gap + 1).trimmed();
    QDate date;
    for (const char* form : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
        date = QDate::fromString(datePart, QLatin1String(form));
        if (date.isValid()) break;
    }
    if (!date.isValid()) return {};
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        for (const char* form : {"H:m:s", "H:m", "HHmmss"}) {
            time = QTime::fromString(timePart, QLatin1String(form));
            if (time.isValid()) break;
        }
        if (!time.isValid()) return {};
    }
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
}

void RecordWriter::write(const std::vector<ReceivedRecord>& records, QStringList* notes)
{
    db::Transaction tx(db_);
    for (const ReceivedRecord& r : records) writeOne(r, notes);
    tx.commit();
}

void RecordWriter::writeOne(const ReceivedRecord& r, QStringList* notes)
{
    switch (r.code) {
    case CmdSaleLine: writeSaleLine(r, notes); break;
    case CmdVipSale: writeVipSale(r); break;
    case CmdNewVipCard: writeNewVipCard(r); break;
    default: break; // other kinds carry nothing to store
    }
}

void RecordWriter::writeSaleLine(const ReceivedRecord& r, QStringList* notes)
{
    const QString dateText = fieldText(r.fields[8]);
    const QVariant date = saleDateTime(dateText);
    if (date.isNull() && !dateText.isEmpty() && notes)
        *notes << QStringLiteral("unreadable sale date \"%1\" stored as empty").arg(dateText);
    db_.exec(QStringLiteral("INSERT INTO Sale (nID, Barcode, Name, Price, Number, Discount, \"Sum\", Shop, \"Date\") "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {leadingInt(r.fields[0]), fieldText(r.fields[1]), fieldText(r.fields[2]), fieldText(r.fields[3]),
              fieldText(r.fields[4]), fieldText(r.fields[5]), fieldText(r.fields[6]), fieldText(r.fields[7]),
              date});
}

void RecordWriter::writeVipSale(const ReceivedRecord& r)
{
    const QString zhNo = fieldText(r.fields[0]), id = fieldText(r.fields[1]), cardNo = fieldText(r.fields[2]),
                  cent = fieldText(r.fields[3]), discountText = fieldText(r.fields[4]), date = fieldText(r.fields[5]);
    // A single-precision rate, kept as the decimal it stands for (0.85, not 0.8500000238).
    const double discount = QString::number(leadingFloat(r.fields[4]), 'g', 7).toDouble();
    db_.exec(QStringLiteral("INSERT INTO Sale_VIP (Zh_No, ID, CardNo, Cent, \"Date\") VALUES (?, ?, ?, ?, ?)"),
             {zhNo, id, cardNo, cent, date});
    // The card's first row is updated; a card without a row gets one.
    const QVariant no = db_.value(QStringLiteral("SELECT \"No\" FROM Buy_VIP WHERE CardNo = ? ORDER BY \"No\" LIMIT 1"),
                                  {cardNo});
    if (no.isNull())
        db_.exec(QStringLiteral("INSERT INTO Buy_VIP (CardNo, Cent, Discount, \"Date\") VALUES (?, ?, ?, ?)"),
                 {cardNo, cent, discount, date});
    else
        db_.exec(QStringLiteral("UPDATE Buy_VIP SET CardNo = ?, Cent = ?, Discount = ?, \"Date\" = ? WHERE \"No\" = ?"),
                 {cardNo, cent, discount, date, no});
    addTransmitRow(cardNo, cent, discountText, date);
}

void RecordWriter::writeNewVipCard(const ReceivedRecord& r)
{
    QStringList f;
    for (int k = 0; k < 11; ++k) f << fieldText(r.fields[k]);
    db_.exec(QStringLiteral("INSERT INTO VIP_Data (CardNo, Name, Birth, Sex, ID_Card, Tele, MoveTele, Post, Address, "
                            "Memo, \"Date\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]});
    db_.exec(QStringLiteral("INSERT INTO Buy_VIP (CardNo, Cent, Discount, \"Date\") VALUES (?, '0', 1.0, ?)"),
             {f[0], f[10]});
    addTransmitRow(f[0], QStringLiteral("0"), QStringLiteral("1"), f[10]);
}

void RecordWriter::addTransmitRow(const QString& cardNo, const QString& cent, const QString& discount,
                                  const QString& date)
{
    db_.exec(QStringLiteral("INSERT INTO Transmit_Temp (nFlag, Text1, Text2, Text3, Text4) VALUES (12, ?, ?, ?, ?)"),
             {cardNo, cent, discount, date});
}

} // namespace pos
