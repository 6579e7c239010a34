#include "stock/stock_window_alarm.h"

#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "shell/formats.h"
#include "shell/procedures.h"
#include "stock/safety_settings.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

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

// A stored setting as a whole number: a number, or a text that reads
// wholly as one; none for Null, other text and figures past 32 bits.
std::optional<qint32> whole(const db::Statement& s, int column)
{
    double d = 0;
    switch (s.kind(column)) {
    case db::Statement::Kind::Null:
        return std::nullopt;
    case db::Statement::Kind::Integer:
        d = double(s.integer(column));
        break;
    case db::Statement::Kind::Real:
        d = s.real(column);
        break;
    case db::Statement::Kind::Text: {
        bool ok = false;
        d = s.string(column).trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    }
    }
    if (std::abs(d) > 2147483647.0) return std::nullopt;
    return qint32(std::nearbyint(d));
}

struct Settings {
    std::optional<qint32> max, safe, prv, in;
};

// A stock quantity: a number, or a text that reads wholly as one.
std::optional<double> quantity(const db::Statement& s, int column)
{
    switch (s.kind(column)) {
    case db::Statement::Kind::Null:
        return std::nullopt;
    case db::Statement::Kind::Integer:
        return double(s.integer(column));
    case db::Statement::Kind::Real:
        return s.real(column);
    case db::Statement::Kind::Text:
        break;
    }
    bool ok = false;
    const double d = s.string(column).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// A sales line's quantity as numVal reads it: numbers as they stand (a
// figure beyond any number, which numVal's text of it lacks digits for, 0),
// text by its leading number, Null 0.
double lineQuantity(const db::Statement& s, int column)
{
    switch (s.kind(column)) {
    case db::Statement::Kind::Null:
        return 0;
    case db::Statement::Kind::Integer:
        return double(s.integer(column));
    case db::Statement::Kind::Real: {
        const double d = s.real(column);
        return std::isfinite(d) ? d : 0;
    }
    case db::Statement::Kind::Text:
        break;
    }
    return numVal(s.string(column));
}

bool asciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Appends UTF-8 text as QString's trimmed() and toLower() leave it: ASCII
// (nearly every barcode and party) folded here, anything else by way of
// QString, so a million keys cost no conversions.
void addFolded(std::string& key, std::string_view text, bool trim, bool lower)
{
    if (!std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        QString t = QString::fromUtf8(text.data(), qsizetype(text.size()));
        if (trim) t = t.trimmed();
        if (lower) t = t.toLower();
        key += t.toStdString();
        return;
    }
    if (trim) {
        while (!text.empty() && asciiBlank(text.front())) text.remove_prefix(1);
        while (!text.empty() && asciiBlank(text.back())) text.remove_suffix(1);
    }
    for (const char c : text) key += lower && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Values by key in one open-addressed table. Looking up a sales line's
// key touches its slot (which holds half of the key's hash) and, when that
// matches, the one entry: with a million lines passing through the cache
// in between, a node-based map's chain of pointers cost a miss at every
// link, and more time than reading the lines.
template <class V> class KeyTable {
public:
    V* find(std::string_view key)
    {
        const std::uint64_t s = slots_[probe(key, hash(key))];
        return s ? &entries_[std::uint32_t(s) - 1].value : nullptr;
    }
    // The key's value, a new V{} when it has none yet.
    V& operator[](std::string_view key)
    {
        const std::uint64_t h = hash(key);
        std::size_t i = probe(key, h);
        if (slots_[i]) return entries_[std::uint32_t(slots_[i]) - 1].value;
        if (2 * (entries_.size() + 1) > slots_.size()) {
            grow();
            i = probe(key, h);
        }
        entries_.push_back({std::string(key), V{}});
        slots_[i] = (h & ~std::uint64_t(0xffffffff)) | entries_.size();
        return entries_.back().value;
    }

private:
    struct Entry {
        std::string key;
        V value;
    };
    static std::uint64_t hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
    // The key's slot, or the empty slot where it would go.
    std::size_t probe(std::string_view key, std::uint64_t h) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const std::uint64_t s = slots_[i];
            if (s == 0 || ((s ^ h) >> 32 == 0 && entries_[std::uint32_t(s) - 1].key == key)) return i;
        }
    }
    void grow()
    {
        std::vector<std::uint64_t> wider(2 * slots_.size());
        const std::size_t mask = wider.size() - 1;
        for (const std::uint64_t s : slots_) {
            if (!s) continue;
            std::size_t i = hash(entries_[std::uint32_t(s) - 1].key) & mask;
            while (wider[i]) i = (i + 1) & mask;
            wider[i] = s;
        }
        slots_.swap(wider);
    }

    std::vector<Entry> entries_;
    std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(64); // hash's high half | entry + 1; 0 empty
};

// Keys by (barcode, party name or id); the barcode is folded before.
constexpr char kKeySeparator = '\x1f';
void addPart(std::string& key, std::string_view part)
{
    key += kKeySeparator;
    key += part;
}

// A line's head number, when its text is a head's number as CAST(no1 AS
// TEXT) writes it (an optional minus, digits, no leading zero): only such a
// line joins its head. Digits have no case, so NOCASE changes nothing.
std::optional<qint64> headNumber(std::string_view text)
{
    const bool minus = !text.empty() && text.front() == '-';
    if (minus) text.remove_prefix(1);
    if (text.empty() || text.size() > 18 || (text.size() > 1 && text.front() == '0') || (minus && text == "0"))
        return std::nullopt;
    qint64 n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return minus ? -n : n;
}

// The numbers of a source's posted heads of the period, by their date index.
std::unordered_set<qint64> periodHeads(db::Database& main, const SalesSource& src, const QString& start)
{
    db::Statement read(main, QStringLiteral("SELECT no1 FROM %1 WHERE flag IS NOT NULL AND flag <> '' AND \"%2\" >= ?")
                                 .arg(src.heads, src.dateColumn));
    read.bind(1, start);
    std::unordered_set<qint64> out;
    while (read.step()) out.insert(read.integer(0));
    return out;
}

// Whether the period's heads are half the source's or more (a young set):
// then reading every line once in table order, keeping those of the
// period's heads, beats finding each head's lines by their number's index,
// since a line read in order costs a little under half of one found so (an
// index step and a look-up of its row; 0.19 against 0.42 us a line over
// 1,000,000 lines). In books of some years the period is a small share of
// the heads and the index reads far less.
bool readEveryLine(db::Database& main, const SalesSource& src, std::size_t periodHeadCount)
{
    const qint64 heads = main.value(QStringLiteral("SELECT count(*) FROM %1").arg(src.heads)).toLongLong();
    return 2 * qint64(periodHeadCount) >= heads;
}

} // namespace

// Every line of a source in table order: its head's number, barcode, party
// ("" unless by party) and stored quantity.
QString everyLineRead(const SalesSource& src, bool byParty)
{
    return QStringLiteral("SELECT no1, barcode, %2, amount1 FROM %1").arg(src.lines, byParty ? QStringLiteral("idname") : QStringLiteral("''"));
}

// The period's heads lead, by their date index, and each head's lines come
// by their number's index: one CAST per head. The join both ways round
// (linesOfHead) also cast every line's number back, which cost a third of
// the read; a line whose number is the head's number as text reads back as
// that number anyway.
QString periodSalesRead(const SalesSource& src, bool byParty)
{
    const QString party = byParty ? QStringLiteral("l.idname") : QStringLiteral("''");
    return QStringLiteral("SELECT l.barcode, %4, l.amount1 FROM %1 h JOIN %2 l ON l.no1 = CAST(h.no1 AS TEXT) "
                          "WHERE h.flag IS NOT NULL AND h.flag <> '' AND h.\"%3\" >= ?")
        .arg(src.heads, src.lines, src.dateColumn, party);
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
    std::string key; // reused for every key built

    // Settings by (barcode, party name), the first row of each.
    KeyTable<Settings> settings;
    {
        const QString nameCol = am.settingsByName ? QStringLiteral("trim(name)") : QStringLiteral("''");
        db::Statement read(main_, QStringLiteral("SELECT trim(barcode), %1, maxkucuen, safekucuen, dateprv, indate "
                                                 "FROM %2 ORDER BY rowid")
                                      .arg(nameCol, am.settings));
        while (read.step()) {
            key.clear();
            addFolded(key, read.text(0), false, true);
            addPart(key, read.text(1));
            if (!settings.find(key)) settings[key] = {whole(read, 2), whole(read, 3), whole(read, 4), whole(read, 5)};
        }
    }
    // Period sales per (barcode, party): one read of the period's lines per
    // source, each line's quantity taken as the nearest whole number (halves
    // to even) and added to its key's sum here. SQLite's GROUP BY sorted the
    // million lines first, which took twice as long as reading them.
    KeyTable<qint64> sales;
    const bool byParty = am.salesByParty;
    const auto addLine = [&](const db::Statement& read, int barcode) {
        key.clear();
        addFolded(key, read.text(barcode), true, true);
        key += kKeySeparator;
        addFolded(key, read.text(barcode + 1), true, false);
        sales[key] += qint64(std::nearbyint(lineQuantity(read, barcode + 2)));
    };
    for (const SalesSource& src : am.sales) {
        const std::unordered_set<qint64> heads = periodHeads(main_, src, start);
        if (heads.empty()) continue;
        if (readEveryLine(main_, src, heads.size())) {
            db::Statement read(main_, everyLineRead(src, byParty));
            while (read.step())
                if (const auto head = headNumber(read.text(0)); head && heads.count(*head)) addLine(read, 1);
            continue;
        }
        db::Statement read(main_, periodSalesRead(src, byParty));
        read.bind(1, start);
        while (read.step()) addLine(read, 0);
    }
    QHash<QString, std::string> names; // party id -> name (UTF-8)
    if (s.party)
        for (const auto& r : main_.rows(QStringLiteral("SELECT %1, name FROM %2 ORDER BY rowid DESC").arg(s.party->key, s.party->table)))
            names.insert(r[0].toString(), r[1].toString().trimmed().toStdString());
    const std::string fixedName = am.fixedName.toStdString();

    AlarmOutcome out;
    db::Transaction t(main_, db::Transaction::Lock::Read);
    AlarmList list(main_);
    const int total =
        progress ? main_.value(QStringLiteral("SELECT count(*) FROM %1").arg(s.stock)).toInt() : 0;
    db::Statement stock(main_, QStringLiteral("SELECT barcode, idname, amount1 FROM %1 ORDER BY rowid").arg(s.stock));
    std::string barcodeKey, party;
    for (int i = 0; stock.step(); ++i) {
        if (progress && i % 256 == 0 && !progress(i, total)) {
            out.cancelled = true;
            break;
        }
        const std::string_view barcode = stock.text(0);
        barcodeKey.clear();
        addFolded(barcodeKey, barcode, true, true);
        party.clear();
        const std::string* partyName = nullptr;
        if (s.party) {
            // A row whose party cannot be found is not judged by other parties' figures.
            addFolded(party, stock.text(1), true, false);
            const auto found = names.constFind(
                QString::number(qint64(numVal(QString::fromUtf8(party.data(), qsizetype(party.size()))))));
            if (found == names.constEnd() || found->empty()) continue;
            partyName = &*found;
        }
        const std::string_view settingsName = am.settingsByName && partyName ? *partyName : std::string_view();
        key = barcodeKey;
        addPart(key, settingsName);
        const Settings* found = settings.find(key);
        if (!found) {
            key.assign(1, '0');
            addPart(key, settingsName);
            found = settings.find(key);
            if (!found) continue;
        }
        const Settings& set = *found;
        const auto qty = quantity(stock, 2);
        if (!set.max || !set.safe || !set.prv || !set.in || !qty) {
            out.error = QStringLiteral("库存报警无法计算条码 %1 的数据，请检查库存数量和安全库存设置！")
                            .arg(QString::fromUtf8(barcode.data(), qsizetype(barcode.size())));
            break;
        }
        // The sources' sums are added up already, per barcode and (for party sources) party.
        key = barcodeKey;
        addPart(key, byParty ? std::string_view(party) : std::string_view());
        const qint64* soldFound = sales.find(key);
        const qint64 sold = soldFound ? *soldFound : 0;
        control.put(CurrentRudivuzudMax, *set.max);
        control.put(CurrentRudivuzud, *qty);
        control.put(CurrentRudivuzudSafty, *set.safe);
        control.put(DatePrv, *set.prv);
        control.put(DateStat, qint16(30));
        control.put(SaleNumber, sold < 0 ? QVariant(qint16(0)) : QVariant(double(sold)));
        control.put(InDate, *set.in);
        control.call(AdvanceInNumber);
        if (!control.call(Alarm).toBool()) continue;
        list.add({am.fixedName.isEmpty() && partyName ? std::string_view(*partyName) : std::string_view(fixedName),
                  barcode, control.call(AdvanceInNumber).toLongLong(), *qty, *set.max, *set.safe,
                  double(std::max<qint64>(sold, 0))});
        ++out.alarms;
    }
    stock.reset();
    t.commit();
    return out;
}

} // namespace stock
