#include "stock/stock_window_alarm.h"

#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/procedures.h"
#include "stock/safety_settings.h"

#include <QHash>
#include <cmath>
#include <optional>

namespace stock {

namespace {

// The control's members, by dispatch id.
enum Dispid : int {
    CurrentRudivuzudMax = 11,
    CurrentRudivuzud = 9,
    CurrentRudivuzudSafty = 7,
    DatePrv = 3,
    DateStat = 6,
    SaleNumber = 8,
    InDate = 10,
    AdvanceInNumber = 17,
    Alarm = 16,
};

struct Settings {
    qint32 max = 0, safe = 0, prv = 0, in = 0;
};

// A stored whole number: a number, or a text that reads wholly as one.
std::optional<qint32> whole(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || std::abs(d) > 2147483647.0) return std::nullopt;
    return qint32(std::nearbyint(d));
}

QString key(const QString& barcode, const QString& party) { return barcode + QChar(0x1f) + party; }

} // namespace

QString periodSalesRead(const SalesSource& src, bool byParty)
{
    const QString party = byParty ? QStringLiteral("l.idname") : QStringLiteral("''");
    return QStringLiteral("SELECT l.barcode, %4, l.amount1, count(*) FROM %1 h JOIN %2 l ON %5 "
                          "WHERE h.flag IS NOT NULL AND h.flag <> '' AND h.\"%3\" >= ? "
                          "GROUP BY l.barcode COLLATE BINARY, %4 COLLATE BINARY, l.amount1")
        .arg(src.heads, src.lines, src.dateColumn, party, linesOfHead());
}

AlarmRun::AlarmRun(db::Database& main, const StockFormMember& member, QDate today)
    : main_(main), m_(member), today_(today)
{
}

AlarmOutcome AlarmRun::run(AlarmControl& control, const std::function<bool(int, int)>& progress)
{
    const AlarmMember& am = *m_.alarm;
    const Side& s = m_.side();
    const QString start = isoDate(today_.addDays(-30));

    // Settings by (barcode, party name), the first row of each.
    QHash<QString, QVariantList> settings;
    const QString nameCol = am.settingsByName ? QStringLiteral("trim(name)") : QStringLiteral("''");
    for (const auto& r : main_.rows(QStringLiteral("SELECT trim(barcode), %1, maxkucuen, safekucuen, dateprv, indate "
                                                  "FROM %2 ORDER BY rowid")
                                        .arg(nameCol, am.settings))) {
        const QString k = key(r[0].toString().toLower(), r[1].toString());
        if (!settings.contains(k)) settings.insert(k, r.mid(2));
    }
    // Period sales per (barcode, party): one grouped read per source, each
    // line's quantity taken as the nearest whole number (halves to even).
    // Lines of one barcode, party and stored quantity come as one row with
    // their count, so the rounding is the line's and the read stays small.
    QHash<QString, qint64> sales;
    const bool byParty = am.salesByParty;
    for (const SalesSource& src : am.sales) {
        for (const auto& r : main_.rows(periodSalesRead(src, byParty), {start}))
            sales[key(r[0].toString().trimmed().toLower(), r[1].toString().trimmed())] +=
                qint64(std::nearbyint(numVal(r[2].toString()))) * r[3].toLongLong();
    }
    QHash<QString, QString> names; // party id -> name
    if (s.party)
        for (const auto& r : main_.rows(QStringLiteral("SELECT %1, name FROM %2 ORDER BY rowid DESC").arg(s.party->key, s.party->table)))
            names.insert(r[0].toString(), r[1].toString().trimmed());

    const auto stock = main_.rows(QStringLiteral("SELECT barcode, idname, amount1 FROM %1 ORDER BY rowid").arg(s.stock));
    AlarmOutcome out;
    db::Transaction t(main_);
    clearAlarms(main_);
    for (int i = 0; i < int(stock.size()); ++i) {
        if (progress && i % 256 == 0 && !progress(i, int(stock.size()))) {
            out.cancelled = true;
            break;
        }
        const QString barcode = stock[i][0].toString();
        const QString b = barcode.trimmed().toLower();
        QString party, partyName;
        if (s.party) {
            // A row whose party cannot be found is not judged by other parties' figures.
            party = stock[i][1].toString().trimmed();
            const QString id = QString::number(qint64(numVal(party)));
            if (!names.contains(id) || names.value(id).isEmpty()) continue;
            partyName = names.value(id);
        }
        const QString settingsName = am.settingsByName ? partyName : QString();
        const auto found = settings.find(key(b, settingsName));
        const QVariantList row = found != settings.end() ? found.value() : settings.value(key("0", settingsName));
        if (row.isEmpty()) continue;
        const auto max = whole(row[0]), safe = whole(row[1]), prv = whole(row[2]), in = whole(row[3]);
        bool qtyOk = false;
        const double qty = stock[i][2].toString().trimmed().toDouble(&qtyOk);
        if (!max || !safe || !prv || !in || !qtyOk) {
            out.error = QStringLiteral("库存报警无法计算条码 %1 的数据，请检查库存数量和安全库存设置！").arg(barcode);
            break;
        }
        // The sources' sums are added up already, per barcode and (for party sources) party.
        const qint64 sold = sales.value(key(b, byParty ? party : QString()));
        control.put(CurrentRudivuzudMax, *max);
        control.put(CurrentRudivuzud, qty);
        control.put(CurrentRudivuzudSafty, *safe);
        control.put(DatePrv, *prv);
        control.put(DateStat, qint16(30));
        control.put(SaleNumber, sold < 0 ? QVariant(qint16(0)) : QVariant(double(sold)));
        control.put(InDate, *in);
        control.call(AdvanceInNumber);
        if (!control.call(Alarm).toBool()) continue;
        addAlarm(main_, {am.fixedName.isEmpty() ? partyName : am.fixedName, barcode,
                         control.call(AdvanceInNumber).toLongLong(), qty, *max, *safe,
                         double(std::max<qint64>(sold, 0))});
        ++out.alarms;
    }
    t.commit();
    return out;
}

} // namespace stock
