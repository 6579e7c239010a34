#include "documents/line_writer.h"

#include "documents/segments.h"
#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/module1.h"
#include "shell/procedures.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace documents {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
QVariant orNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// The settings window may have changed the structure since the window
// opened: it is read before the writer takes the segments in use.
db::Database& withStructure(db::Database& main)
{
    vLoadBarcodeStructure(main);
    return main;
}

// A stored figure as numVal reads its text: a stored number is that
// number (its text is the shortest that reads back to it).
double figure(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        if (const double d = v.toDouble(); std::isfinite(d)) return d;
        break;
    default: break;
    }
    return numVal(text(v));
}

Articles::Article article(const QVariant& name, const QVariant& price)
{
    return {true, text(name), numVal(text(price).trimmed())};
}

} // namespace

QString barcodeKey(const QString& barcode)
{
    QString key = barcode;
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}

const Articles::Article& Articles::operator()(const QString& barcode)
{
    const QString key = barcodeKey(barcode);
    if (auto it = cache_.find(key); it != cache_.end()) return *it;
    Article a;
    if (const auto r = product_.first(QStringLiteral("SELECT Name, Price FROM bar WHERE Barcode = ? "
                                                     "ORDER BY rowid LIMIT 1"),
                                      {barcode}))
        a = article(r->value(0), r->value(1));
    return *cache_.insert(key, a);
}

void Articles::load(const QStringList& barcodes)
{
    // The barcodes not read yet, each once, with their keys in the cache
    // (filled in below).
    QStringList wanted, keys;
    for (const QString& b : barcodes) {
        QString key = barcodeKey(b);
        if (cache_.contains(key)) continue;
        cache_.insert(key, {});
        wanted << b;
        keys << std::move(key);
    }
    // One statement of a fixed width, the last chunk filled up with its own
    // last barcode (wider statements save nothing measurable).
    constexpr qsizetype kChunk = 50;
    const QString sql = QStringLiteral("SELECT Barcode, Name, Price FROM bar WHERE Barcode IN (%1) ORDER BY rowid")
                            .arg(QStringLiteral("?,").repeated(kChunk - 1) + u'?');
    for (qsizetype from = 0; from < wanted.size(); from += kChunk) {
        QVariantList chunk;
        chunk.reserve(kChunk);
        for (qsizetype i = from; i < from + kChunk; ++i) chunk << wanted.at(std::min(i, wanted.size() - 1));
        // Each barcode's first row, as the look-up of one takes it.
        QHash<QString, Article> found;
        for (const QVariantList& r : product_.rows(sql, chunk)) {
            const QString key = barcodeKey(text(r.at(0)));
            if (!found.contains(key)) found.insert(key, article(r.at(1), r.at(2)));
        }
        for (qsizetype i = from; i < std::min(from + kChunk, wanted.size()); ++i)
            if (const auto it = found.constFind(barcodeKey(wanted.at(i))); it != found.cend()) cache_[keys.at(i)] = *it;
    }
}

LineWriter::LineWriter(db::Database& main, db::Database& product, const DocumentKind& kind, Articles* articles)
    : main_(main), product_(product), kind_(kind), segments_(withStructure(main)), own_(product),
      articles_(articles ? *articles : own_), book_(main, product), segmentColumns_(segments_.columns())
{
    // The line of the merge key, with the key as stored (see dropUnchangedKey()).
    QString where = QStringLiteral("no1 = ?");
    for (const QString& c : kind_.mergeKey) where += QStringLiteral(" AND %1 = ?").arg(c);
    const QString discount = kind_.lineDiscount() ? QStringLiteral("discount") : QStringLiteral("NULL");
    const QString xPrice = kind_.price == PriceModel::ListAndCharged ? QStringLiteral("x_price") : QStringLiteral("NULL");
    findKey_ = QStringList{QStringLiteral("no1")} + kind_.mergeKey;
    findSql_ = QStringLiteral("SELECT rowid, amount1, summoneny, price, %1, %2, %3 FROM %4 WHERE %5 ORDER BY rowid LIMIT 1")
                   .arg(discount, xPrice, findKey_.join(u','), kind_.lineTable, where);
    // The same for every barcode of a document at once.
    QString partiesWhere = QStringLiteral("no1 = ?");
    for (const QString& c : kind_.mergeKey)
        if (c != QLatin1String("barcode")) partiesWhere += QStringLiteral(" AND %1 = ?").arg(c);
    documentSql_ = QStringLiteral("SELECT rowid, amount1, summoneny, price, %1, %2, %3 FROM %4 WHERE %5 ORDER BY rowid")
                       .arg(discount, xPrice, findKey_.join(u','), kind_.lineTable, partiesWhere);
}

// The statement texts of a run, made once per set of columns and number
// of lines: an UPDATE of several lines sets them from a list of values, each
// line's led by its rowid (see arguments()); an INSERT adds them in order.
const QString& LineWriter::statement(const QStringList& cols, bool update, int lines)
{
    QString key = cols.join(u',') + u'#' + QString::number(lines);
    if (update) key.prepend(u'=');
    auto it = statements_.find(key);
    if (it != statements_.end()) return *it;
    const QString one = u'(' + QStringLiteral("?,").repeated(cols.size() + (update ? 1 : 0) - 1) + QStringLiteral("?)");
    const QString values = (one + u',').repeated(lines - 1) + one;
    QString sql;
    if (update && lines == 1) {
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(kind_.lineTable, cols.join(QStringLiteral(" = ?, ")));
    } else if (update) {
        QStringList set;
        for (int i = 0; i < cols.size(); ++i) set << QStringLiteral("%1 = v.column%2").arg(cols[i]).arg(i + 2);
        sql = QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.rowid = v.column1")
                  .arg(kind_.lineTable, set.join(QStringLiteral(", ")), values);
    } else {
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(kind_.lineTable, cols.join(u','), values);
    }
    return *statements_.insert(key, sql);
}

QVariantList LineWriter::attributes(const QString& barcode)
{
    const Articles::Article& a = articles_(barcode);
    QVariantList values{a.found ? a.name.trimmed() : QStringLiteral("unkown")};
    segments_.append(values, barcode);
    return values;
}

LineWriter::Line LineWriter::storedLine(const QString& no, const QString& barcode, const QStringList& parties)
{
    QVariantList args{no};
    for (const QString& c : kind_.mergeKey) {
        const bool second = kind_.party1.present() && c == kind_.party1.lineColumn;
        args << (c == QLatin1String("barcode") ? barcode : parties.value(second ? 1 : 0));
    }
    const auto r = main_.first(findSql_, args);
    return r ? lineFrom(*r) : Line{};
}

LineWriter::Line LineWriter::lineFrom(const QSqlRecord& r) const
{
    return lineFrom([&r](int i) { return r.value(i); });
}

LineWriter::Line LineWriter::lineFrom(const std::function<QVariant(int)>& value) const
{
    Line line;
    line.rowid = value(0).toLongLong();
    line.prices = {figure(value(1)), figure(value(2)), figure(value(3)), value(4), value(5)};
    for (int i = 0; i < findKey_.size(); ++i) line.storedKey << value(6 + i);
    return line;
}

QHash<QString, LineWriter::Line> LineWriter::storedLines(const QString& no, const QStringList& parties,
                                                         const QHash<QString, int>& keys)
{
    QVariantList args{no};
    for (const QString& c : kind_.mergeKey) {
        const bool second = kind_.party1.present() && c == kind_.party1.lineColumn;
        if (c != QLatin1String("barcode")) args << parties.value(second ? 1 : 0);
    }
    const int barcodeAt = 6 + int(findKey_.indexOf(QStringLiteral("barcode")));
    QHash<QString, Line> out;
    QSqlQuery q = main_.exec(documentSql_, args);
    while (q.next()) {
        // A Null barcode equals none; the first line of a key is the one found.
        const QVariant barcode = q.value(barcodeAt);
        if (barcode.isNull()) continue;
        const QString key = barcodeKey(barcode.toString());
        if (keys.contains(key) && !out.contains(key)) out.insert(key, lineFrom([&q](int i) { return q.value(i); }));
    }
    return out;
}

// An UPDATE that sets an indexed column rewrites its index entries even
// when the value stays: the key columns are set only where they change
// (a barcode typed in another case, say).
void LineWriter::dropUnchangedKey(Row& row, const QVariantList& storedKey) const
{
    for (int i = int(row.cols.size()) - 1; i >= 0; --i) {
        const qsizetype k = findKey_.indexOf(row.cols[i]);
        const QVariant& v = row.values[i];
        if (k >= 0 && storedKey[k].isNull() == v.isNull() && storedKey[k].toString() == v.toString())
            row.cols.removeAt(i), row.values.removeAt(i);
    }
}

LineWriter::Prices LineWriter::merged(Prices line, bool isNew, const QString& barcode, const LinePiece& piece)
{
    const double list = articles_(barcode).price;
    const double q = piece.quantity;
    line.amount += q;
    // The price the money follows: the charged price (x_price beside the
    // list price in sales lines), averaged over the merged pieces.
    const bool beside = kind_.price == PriceModel::ListAndCharged;
    if (beside) line.price = piece.listPrice ? *piece.listPrice : isNew ? list : line.price;
    double charged = beside ? numVal(text(line.xPrice)) : line.price;
    // A till's pieces bring their own money. Counted pieces merged into a
    // sales line are sold at the list price, as if typed at it: the line's
    // charged price and rate move towards it.
    // A kind that keeps its price counts merged pieces at the stored price.
    const bool kept = kind_.price == PriceModel::KeptWithRate;
    const std::optional<double> typed = kept && !isNew ? std::optional(line.price)
                                        : piece.price ? piece.price
                                        : beside && !isNew ? std::optional(list)
                                                           : std::nullopt;
    const bool chargedGiven = piece.money || typed;
    if (piece.money) {
        line.money += *piece.money;
        charged = line.amount == 0 ? 0 : line.money / line.amount;
    } else if (typed) {
        line.money += *typed * q;
        charged = line.amount == 0 ? 0 : line.money / line.amount;
    } else {
        // Counted pieces at the line's own price; a new line lists them at rate 1.
        charged = isNew ? list : charged;
        line.money = charged * line.amount;
    }
    switch (kind_.price) {
    case PriceModel::Charged: line.price = charged; break;
    case PriceModel::ChargedWithRate:
        line.price = charged;
        // The rate to the list price, to cents; an article listed at 0 gets
        // 0 rather than a division by zero.
        if (chargedGiven) line.discount = list != 0 ? roundHalfAway(charged / list, 2) : 0.0;
        else if (isNew) line.discount = 1;
        break;
    case PriceModel::KeptWithRate:
        line.price = charged;
        // An article listed at 0 (or not listed) gets the rate 0.
        if (chargedGiven) line.discount = list != 0 ? charged / list : 0.0;
        else if (isNew) line.discount = 1;
        break;
    case PriceModel::ListAndCharged:
        line.xPrice = charged;
        if (chargedGiven) {
            const double rate = line.price != 0 ? charged / line.price : 0.0;
            line.discount = kind_.discountToCents ? roundHalfAway(rate, 2) : rate;
        } else if (isNew) {
            line.discount = 1;
        }
        break;
    }
    return line;
}

QString LineWriter::partyName(int role, const Party& p, const QString& id)
{
    if (id.isEmpty()) return {};
    QHash<QString, QString>& names = partyNames_[role];
    if (auto it = names.find(id); it != names.end()) return *it;
    const QString name = text(main_.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                                              .arg(p.name, p.table, p.key),
                                          {id}))
                             .trimmed();
    return *names.insert(id, name);
}

qint64 LineWriter::write(qint64 no1, const QString& party, const LinePiece& piece)
{
    return write(no1, QStringList{party}, piece);
}

qint64 LineWriter::write(qint64 no1, const QStringList& parties, const LinePiece& piece)
{
    const QString no = QString::number(no1);
    Line line = storedLine(no, piece.barcode.trimmed(), parties);
    add(line, piece);
    return store(no, parties, line);
}

void LineWriter::writeAll(qint64 no1, const QStringList& parties, const std::vector<LinePiece>& pieces)
{
    const QString no = QString::number(no1);
    // The line of each piece by merge key, in order of first appearance. A
    // blank barcode may bind as Null, which equals nothing: such a piece is
    // written as it comes, looked up on its own as write() does.
    QHash<QString, int> index;
    std::vector<int> lineOf(pieces.size(), -1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QString barcode = pieces[i].barcode.trimmed();
        if (barcode.isEmpty()) continue;
        const QString key = barcodeKey(barcode);
        const auto it = index.constFind(key);
        lineOf[i] = it != index.cend() ? *it : *index.insert(key, int(index.size()));
    }
    // The document's lines of these parties read at once.
    const QHash<QString, Line> stored = storedLines(no, parties, index);
    std::vector<Line> lines(size_t(index.size()));
    for (auto it = index.cbegin(); it != index.cend(); ++it) lines[size_t(*it)] = stored.value(it.key());
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (lineOf[i] < 0) write(no1, parties, pieces[i]);
        else add(lines[size_t(lineOf[i])], pieces[i]);
    }
    // The lines written some at a time, then their pending quantities in
    // the same order (the counters are other tables: each sees its changes
    // in the order one by one gives).
    std::vector<Row> rows;
    rows.reserve(lines.size());
    for (const Line& line : lines) rows.push_back(row(no, parties, line));
    writeRows(rows);
    for (const Line& line : lines) book_.hold(kind_.legs, line.barcode, parties, line.held);
}

void LineWriter::add(Line& line, const LinePiece& piece)
{
    const QString barcode = piece.barcode.trimmed();
    const bool isNew = !line.rowid && !line.added;
    if (isNew) line.firstUnpriced = !piece.price;
    line.prices = merged(line.prices, isNew, barcode, piece);
    line.barcode = barcode;
    if (piece.memo) line.memo = piece.memo;
    line.held += piece.quantity;
    line.added = true;
}

LineWriter::Row LineWriter::row(const QString& no, const QStringList& parties, const Line& line)
{
    const Prices& p = line.prices;
    Row row{line.rowid,
            {QStringLiteral("no1"), QStringLiteral("barcode"), QStringLiteral("amount1"), QStringLiteral("summoneny"),
             QStringLiteral("price")},
            {no, line.barcode, p.amount, p.money, p.price}};
    QStringList& cols = row.cols;
    QVariantList& values = row.values;
    cols.reserve(12 + segmentColumns_.size()); // every column a kind may write
    values.reserve(cols.capacity());
    const Party* roles[] = {&kind_.party, &kind_.party1};
    for (int r = 0; r < 2; ++r) {
        const Party& party = *roles[r];
        if (!party.present()) continue;
        const QString id = parties.value(r);
        cols << party.lineColumn, values << orNull(id);
        if (!party.lineName.isEmpty()) cols << party.lineName, values << orNull(partyName(r, party, id));
    }
    if (kind_.lineDiscount()) cols << QStringLiteral("discount"), values << p.discount;
    // A line without a rate of its own that keeps the column: counted pieces
    // of a new line stand at the list price, rate 1.
    else if (line.firstUnpriced && kind_.lineColumns.contains(QStringLiteral("discount")))
        cols << QStringLiteral("discount"), values << 1;
    if (kind_.price == PriceModel::ListAndCharged) cols << QStringLiteral("x_price"), values << p.xPrice;
    if (line.memo && kind_.lineColumns.contains(QStringLiteral("memo")))
        cols << QStringLiteral("memo"), values << line.memo->trimmed();
    cols << QStringLiteral("m_huohao") << segmentColumns_;
    values << attributes(line.barcode);
    if (line.rowid) dropUnchangedKey(row, line.storedKey);
    return row;
}

QVariantList LineWriter::arguments(const Row* rows, int n)
{
    QVariantList args;
    args.reserve(n * (rows[0].values.size() + 1));
    for (int i = 0; i < n; ++i) {
        if (rows[i].rowid && n > 1) args << *rows[i].rowid;
        args << rows[i].values;
        if (rows[i].rowid && n == 1) args << *rows[i].rowid;
    }
    return args;
}

void LineWriter::writeRows(const std::vector<Row>& rows)
{
    constexpr int kLines = 8; // lines to a statement; the rest one by one
    for (size_t from = 0; from < rows.size();) {
        // A run of lines written alike: new ones stay in order, as their rowids follow it.
        const Row& first = rows[from];
        size_t to = from + 1;
        while (to < rows.size() && to - from < size_t(kLines) && bool(rows[to].rowid) == bool(first.rowid) &&
               rows[to].cols == first.cols)
            ++to;
        const int n = to - from == size_t(kLines) ? kLines : 1;
        main_.run(statement(first.cols, bool(first.rowid), n), arguments(&rows[from], n));
        from += size_t(n);
    }
}

qint64 LineWriter::store(const QString& no, const QStringList& parties, const Line& line)
{
    const Row r = row(no, parties, line);
    const auto written = main_.run(statement(r.cols, bool(r.rowid), 1), arguments(&r, 1));
    book_.hold(kind_.legs, line.barcode, parties, line.held);
    return r.rowid ? *r.rowid : written.lastInsertId.toLongLong();
}

} // namespace documents
