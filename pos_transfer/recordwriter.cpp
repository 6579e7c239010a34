#include "pos_transfer/recordwriter.h"

#include "platform/db/database.h"

#include <QDateTime>
#include <QStringDecoder>
#include <algorithm>

namespace pos {

QString fieldText(const std::string& bytes)
{
    // The code page leaves ASCII as it is, and most fields are ASCII
    // (numbers, barcodes, dates): those skip the converter.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    // Opening a code-page converter is costly; each thread keeps one.
    thread_local QStringDecoder gbk("GB18030", QStringConverter::Flag::Stateless);
    return gbk.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

namespace {

// Reads 1..maxDigits decimal digits at `at`; -1 when there is none.
int digits(QStringView text, qsizetype& at, int maxDigits)
{
    int value = 0, n = 0;
    while (at < text.size() && n < maxDigits && text[at] >= u'0' && text[at] <= u'9') {
        value = value * 10 + (text[at].unicode() - '0');
        ++at;
        ++n;
    }
    return n ? value : -1;
}

// Exactly `count` digits at `at`; -1 otherwise.
int fixedDigits(QStringView text, qsizetype& at, int count)
{
    const qsizetype from = at;
    const int v = digits(text, at, count);
    return at - from == count ? v : -1;
}

// "yyyy-M-d", "yyyy/M/d", "yyyy.M.d" or "yyyyMMdd", the whole text.
bool readDate(QStringView t, int& y, int& m, int& d)
{
    qsizetype at = 0;
    if (t.size() == 8 && !t.contains(u'-') && !t.contains(u'/') && !t.contains(u'.')) {
        y = fixedDigits(t, at, 4), m = fixedDigits(t, at, 2), d = fixedDigits(t, at, 2);
    } else {
        y = fixedDigits(t, at, 4);
        if (at >= t.size()) return false;
        const QChar sep = t[at];
        if (sep != u'-' && sep != u'/' && sep != u'.') return false;
        ++at;
        m = digits(t, at, 2);
        if (at >= t.size() || t[at] != sep) return false;
        ++at;
        d = digits(t, at, 2);
    }
    return at == t.size() && y >= 0 && m >= 0 && d >= 0 && QDate::isValid(y, m, d);
}

// "H:m:s", "H:m" or "HHmmss", the whole text.
bool readTime(QStringView t, int& h, int& m, int& s)
{
    qsizetype at = 0;
    s = 0;
    if (t.size() == 6 && !t.contains(u':')) {
        h = fixedDigits(t, at, 2), m = fixedDigits(t, at, 2), s = fixedDigits(t, at, 2);
    } else {
        h = digits(t, at, 2);
        if (at >= t.size() || t[at] != u':') return false;
        ++at;
        m = digits(t, at, 2);
        if (at < t.size()) {
            if (t[at] != u':') return false;
            ++at;
            s = digits(t, at, 2);
        }
    }
    return at == t.size() && h >= 0 && m >= 0 && s >= 0 && QTime::isValid(h, m, s);
}

} // namespace

QVariant saleDateTime(const QString& text)
{
    // Read by hand: the date library's format parser cost the writer a
    // sixth of its time. Date and time are read apart, without any time
    // zone (the till's local time is stored as it came).
    QStringView t = QStringView(text).trimmed();
    QStringView datePart = t, timePart;
    const bool allDigits = std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (t.size() == 14 && allDigits) { // yyyyMMddHHmmss
        datePart = t.left(8);
        timePart = t.mid(8);
    } else {
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] == u' ' || t[i] == u'T') {
                datePart = t.left(i);
                timePart = t.mid(i + 1).trimmed();
                break;
            }
    }
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!readDate(datePart, y, mo, d)) return {};
    if (!timePart.isEmpty() && !readTime(timePart, h, mi, s)) return {};
    // "yyyy-MM-dd hh:mm:ss", put together by hand for the same reason.
    char out[19];
    const auto put = [&out](int at, int value, int width) {
        for (int k = width - 1; k >= 0; --k, value /= 10) out[at + k] = char('0' + value % 10);
    };
    put(0, y, 4), put(5, mo, 2), put(8, d, 2), put(11, h, 2), put(14, mi, 2), put(17, s, 2);
    out[4] = out[7] = '-', out[10] = ' ', out[13] = out[16] = ':';
    return QString::fromLatin1(out, sizeof out);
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
    db_.run(QStringLiteral("INSERT INTO Sale (nID, Barcode, Name, Price, Number, Discount, \"Sum\", Shop, \"Date\") "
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
    db_.run(QStringLiteral("INSERT INTO Sale_VIP (Zh_No, ID, CardNo, Cent, \"Date\") VALUES (?, ?, ?, ?, ?)"),
             {zhNo, id, cardNo, cent, date});
    // The card's first row is updated; a card without a row gets one.
    const QVariant no = db_.value(QStringLiteral("SELECT \"No\" FROM Buy_VIP WHERE CardNo = ? ORDER BY \"No\" LIMIT 1"),
                                  {cardNo});
    if (no.isNull())
        db_.run(QStringLiteral("INSERT INTO Buy_VIP (CardNo, Cent, Discount, \"Date\") VALUES (?, ?, ?, ?)"),
                 {cardNo, cent, discount, date});
    else
        db_.run(QStringLiteral("UPDATE Buy_VIP SET CardNo = ?, Cent = ?, Discount = ?, \"Date\" = ? WHERE \"No\" = ?"),
                 {cardNo, cent, discount, date, no});
    addTransmitRow(cardNo, cent, discountText, date);
}

void RecordWriter::writeNewVipCard(const ReceivedRecord& r)
{
    QStringList f;
    for (int k = 0; k < 11; ++k) f << fieldText(r.fields[k]);
    db_.run(QStringLiteral("INSERT INTO VIP_Data (CardNo, Name, Birth, Sex, ID_Card, Tele, MoveTele, Post, Address, "
                            "Memo, \"Date\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]});
    db_.run(QStringLiteral("INSERT INTO Buy_VIP (CardNo, Cent, Discount, \"Date\") VALUES (?, '0', 1.0, ?)"),
             {f[0], f[10]});
    addTransmitRow(f[0], QStringLiteral("0"), QStringLiteral("1"), f[10]);
}

void RecordWriter::addTransmitRow(const QString& cardNo, const QString& cent, const QString& discount,
                                  const QString& date)
{
    db_.run(QStringLiteral("INSERT INTO Transmit_Temp (nFlag, Text1, Text2, Text3, Text4) VALUES (12, ?, ?, ?, ?)"),
             {cardNo, cent, discount, date});
}

} // namespace pos
