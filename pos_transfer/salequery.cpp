/*
 * Builds the SQL that lists matching Sale IDs, runs it on a worker thread and feeds a table model
 * that fetches row texts on demand. A statement without a refusal goes to SaleQueryRun, whose
 * work() passes batches through hand(); the receiver of found() collects them with takeFound() for
 * SaleGridModel::append(). The mutex guards the waiting IDs, status and error, which both threads
 * touch; the model's caches have no lock and belong to one thread.
 */
#include "pos_transfer/salequery.h"

#include "pos_transfer/recordwriter.h"
#include "shell/formats.h"

#include <QAtomicInt>
#include <QDate>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace pos {

namespace {

// The order here, in kFormats and in the SELECT of readPage() must agree: all three go by column
// number.
const char* const kHeaders[GridRow::kColumns] = {"", "分店号", "流水号", "条码", "名称", "单价", "数量", "折率", "小计", "日期"};
// The figures stand to the right, as in every grid of the program.
const CellFormat kFormats[GridRow::kColumns] = {CellFormat::Text,   CellFormat::Text,   CellFormat::Text,
                                                CellFormat::Text,   CellFormat::Text,   CellFormat::Number,
                                                CellFormat::Number, CellFormat::Number, CellFormat::Number,
                                                CellFormat::Text};

// A read-only connection, used on the thread that made it.
class ReadOnlyConnection {
public:
    // Qt registers connections by name, so each object takes a fresh number and two open ones
    // never share a name.
    explicit ReadOnlyConnection(const QString& path)
        : name_(QStringLiteral("salequery-%1").arg(counter().fetchAndAddRelaxed(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        // Read-only mode also keeps SQLite from creating a missing file. A lock held by a writer
        // is waited for up to 5000 ms before the call fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        open_ = !path.isEmpty() && db.open() && db.tables().contains(QStringLiteral("Sale"));
        if (!open_) error_ = path.isEmpty() ? QStringLiteral("no product database") : db.lastError().text();
    }
    // Handles from db() and queries on them must be gone by now, or Qt warns and they stop
    // working.
    ~ReadOnlyConnection() { QSqlDatabase::removeDatabase(name_); }
    bool isOpen() const { return open_; }
    const QString& error() const { return error_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    static QAtomicInt& counter()
    {
        static QAtomicInt n;
        return n;
    }
    QString name_;
    QString error_;
    bool open_ = false;
};

struct Where {
    QStringList terms;
    QVariantList args;
    void add(const QString& term, const QVariant& value)
    {
        terms << term;
        args << value;
    }
    QString sql() const { return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")); }
};

bool ticked(const std::optional<QString>& box) { return box && !box->isEmpty(); }

// The barcode, name, shop and day conditions; false when the day is no date.
bool saleConditions(const SaleCriteria& c, bool withShop, Where& w, QString* error)
{
    if (ticked(c.barcode)) w.add(QStringLiteral("s.Barcode = ?"), *c.barcode);
    if (ticked(c.name)) w.add(QStringLiteral("s.Name = ?"), *c.name);
    if (withShop && ticked(c.shop)) w.add(QStringLiteral("s.Shop = ?"), *c.shop);
    if (ticked(c.date)) {
        const QVariant day = saleDateTime(*c.date);
        if (!day.isValid()) {
            *error = QStringLiteral("\"%1\"不是日期!").arg(*c.date);
            return false;
        }
        // The whole day, also the lines stored with a time of day.
        const QDate d = QDate::fromString(day.toString().left(10), Qt::ISODate);
        // Dates compare as text: for 2026-12-16 the bounds are "2026-12-16" and "2026-12-17", and
        // a stored "2026-12-16 10:20:00" sorts between them. A time typed in the box is dropped.
        w.add(QStringLiteral("s.\"Date\" >= ?"), d.toString(Qt::ISODate));
        w.add(QStringLiteral("s.\"Date\" < ?"), d.addDays(1).toString(Qt::ISODate));
    }
    return true;
}

} // namespace

void GridRow::append(QStringView column)
{
    // filled_ starts at 1 with bounds_[0] and bounds_[1] both 0. Appending "12" sets bounds_[2] to
    // 2, so column(1) is the two characters from 0. bounds_ has room for nine appends.
    text_ += column;
    bounds_[filled_ + 1] = int(text_.size());
    ++filled_;
}

QString gridDate(const QString& stored)
{
    // Read by hand: a date parser per row cost the grid a third of its time.
    auto digits = [&](int from, int n) {
        for (int i = from; i < from + n; ++i)
            if (!stored[i].isDigit()) return false;
        return true;
    };
    // The length is tested first, so the fixed positions exist. "2026-01-05 10:20:00" becomes
    // "2026/1/5": leading zeros and the time go.
    if (stored.size() < 10 || stored[4] != u'-' || stored[7] != u'-' || !digits(0, 4) || !digits(5, 2) || !digits(8, 2))
        return stored;
    QString out = stored.left(4);
    out += u'/';
    if (stored[5] != u'0') out += stored[5];
    out += stored[6];
    out += u'/';
    if (stored[8] != u'0') out += stored[8];
    out += stored[9];
    return out;
}

SaleStatement salesStatement(const SaleCriteria& c)
{
    SaleStatement st;
    Where w;
    if (!saleConditions(c, true, w, &st.refusal)) return st;
    st.sql = QStringLiteral("SELECT s.ID FROM Sale s%1 ORDER BY s.ID").arg(w.sql());
    st.args = w.args;
    return st;
}

// An ID such as "0012" is cast to 12 to meet nID. Blank IDs are excluded because the cast would
// turn them into 0 and join them to a sale numbered 0.
SaleStatement vipSalesStatement(const SaleCriteria& c)
{
    SaleStatement st;
    Where w;
    // In this table a ticked box counts even when its text is empty.
    if (c.cardNo) w.add(QStringLiteral("v.CardNo = ?"), *c.cardNo);
    if (c.shop) w.add(QStringLiteral("v.Zh_No = ?"), *c.shop);
    if (!saleConditions(c, false, w, &st.refusal)) return st;
    // The VIP sale names its sale by number as text: matched by value.
    st.sql = QStringLiteral("SELECT s.ID FROM Sale_VIP v JOIN Sale s ON s.nID = CAST(v.ID AS INTEGER) "
                            "AND s.Shop = v.Zh_No AND trim(v.ID) <> ''%1 ORDER BY v.\"No\", s.ID")
                 .arg(w.sql());
    st.args = w.args;
    return st;
}

// The condition becomes part of the SQL with nothing after it, so it may end in its own ORDER BY
// or LIMIT; no order is added otherwise.
SaleStatement customStatement(const QString& condition)
{
    // As typed, after "Select * From Sale Where", as the dialog shows it.
    return {QStringLiteral("SELECT ID FROM Sale WHERE %1").arg(condition), {}, {}};
}

SaleQueryRun::SaleQueryRun(const QString& dbPath, SaleStatement statement, QObject* parent)
    : QObject(parent), path_(dbPath), statement_(std::move(statement))
{
}

SaleQueryRun::~SaleQueryRun()
{
    // Without start() there is no thread. Otherwise the wait is needed because work() uses this
    // object's members until it returns; the thread has no parent, so it is deleted here.
    if (!thread_) return;
    cancel();
    thread_->wait();
    delete thread_;
}

void SaleQueryRun::start()
{
    thread_ = QThread::create([this] { work(); });
    thread_->start();
}

SaleQueryRun::Status SaleQueryRun::status() const
{
    QMutexLocker lock(&mutex_);
    return status_;
}

QString SaleQueryRun::error() const
{
    QMutexLocker lock(&mutex_);
    return error_;
}

std::vector<qint64> SaleQueryRun::takeFound()
{
    QMutexLocker lock(&mutex_);
    // Leaving found_ empty is what lets hand() emit found() again.
    return std::exchange(found_, {});
}

void SaleQueryRun::hand(std::vector<qint64>& batch)
{
    if (batch.empty()) return;
    bool wasEmpty;
    {
        QMutexLocker lock(&mutex_);
        wasEmpty = found_.empty();
        found_.insert(found_.end(), batch.begin(), batch.end());
    }
    // The signal goes out after the lock is released: a slot called directly would otherwise block
    // in takeFound() on the same mutex.
    batch.clear();
    if (wasEmpty) emit found(); // one notice until the window takes them
}

void SaleQueryRun::end(Status status, const QString& error)
{
    {
        QMutexLocker lock(&mutex_);
        status_ = status;
        error_ = error;
    }
    emit finished();
}

void SaleQueryRun::work()
{
    ReadOnlyConnection conn(path_);
    if (!conn.isOpen()) return end(Status::CannotOpen, conn.error());
    interrupter_.attach(conn.db());
    Status status = Status::Ok;
    QString error;
    {
        QSqlQuery q(conn.db());
        q.setForwardOnly(true);
        // prepare() refuses a text holding a second statement.
        bool ok = q.prepare(statement_.sql);
        for (const QVariant& a : statement_.args) q.addBindValue(a);
        ok = ok && q.exec();
        std::vector<qint64> batch;
        bool first = true;
        QDeadlineTimer handOn(100);
        while (ok && q.next()) {
            batch.push_back(q.value(0).toLongLong());
            // The first rows go out at 256, or earlier once 100 ms have passed; later batches go
            // by time alone. The clock is read only when a row arrives: 10 waiting rows with no
            // further match stay here until the query ends.
            if ((first && batch.size() == kFirstBatch) || handOn.hasExpired()) {
                hand(batch);
                first = false;
                handOn.setRemainingTime(100);
            }
        }
        if (q.lastError().isValid()) {
            ok = false;
            error = q.lastError().text();
        }
        // Interruption is tested first, since a stopped query reports a database error too. Rows
        // still in the batch are handed over only on success; batches already sent stay with the
        // receiver.
        if (interrupter_.interrupted()) status = Status::Cancelled;
        else if (!ok) status = Status::Rejected;
        else hand(batch);
    }
    // Detached while conn is still alive, so a late cancel() does not reach a closed connection.
    interrupter_.detach();
    end(status, error);
}

// The model's own read-only connection, on the window thread.
class SaleGridModel::Connection : public ReadOnlyConnection {
public:
    using ReadOnlyConnection::ReadOnlyConnection;
};

SaleGridModel::SaleGridModel(QObject* parent) : QAbstractTableModel(parent) {}

SaleGridModel::~SaleGridModel() = default;

void SaleGridModel::reset(const QString& dbPath)
{
    beginResetModel();
    path_ = dbPath;
    ids_.clear();
    ids_.shrink_to_fit();
    pages_.clear();
    recent_.clear();
    connection_.reset();
    endResetModel();
}

void SaleGridModel::append(const std::vector<qint64>& ids)
{
    if (ids.empty()) return;
    const int first = int(ids_.size());
    // The last page may have been read while it was short.
    const int lastPage = (first - 1) / kPage;
    // With 300 rows present, page 2 may be cached with only 44 rows and is dropped to be read
    // anew; with 256 rows page 1 is full and stays. pages_ and recent_ must list the same pages.
    if (first > 0 && first % kPage != 0 && pages_.erase(lastPage)) recent_.remove(lastPage);
    beginInsertRows({}, first, first + int(ids.size()) - 1);
    ids_.insert(ids_.end(), ids.begin(), ids.end());
    endInsertRows();
}

QVariant SaleGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= kColumns) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(cellAlignment(kFormats[index.column()]));
    if (role != Qt::DisplayRole) return {};
    return text(index.row(), index.column());
}

QVariant SaleGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(cellAlignment(kFormats[section]));
    if (role != Qt::DisplayRole) return {};
    return QString::fromUtf8(kHeaders[section]);
}

QString SaleGridModel::text(int row, int column) const
{
    if (row < 0 || row >= int(ids_.size()) || column < 0 || column >= kColumns) return {};
    const std::vector<GridRow>& rows = page(row / kPage);
    const std::size_t at = std::size_t(row % kPage);
    return at < rows.size() ? rows[at].column(column) : QString();
}

// Keeps pages by last use and drops the one unused longest when 64 are held. The returned
// reference lasts only until that page is dropped, so use it before asking for another page.
const std::vector<GridRow>& SaleGridModel::page(int number) const
{
    auto it = pages_.find(number);
    if (it != pages_.end()) {
        recent_.remove(number);
        recent_.push_front(number);
        return it->second;
    }
    if (recent_.size() >= kPagesKept) {
        pages_.erase(recent_.back());
        recent_.pop_back();
    }
    recent_.push_front(number);
    return pages_[number] = readPage(number);
}

std::vector<GridRow> SaleGridModel::readPage(int number) const
{
    const std::size_t from = std::size_t(number) * kPage;
    const std::size_t to = std::min(ids_.size(), from + kPage);
    // text() has checked the row, so from lies below the size of ids_ and the subtraction cannot
    // wrap.
    std::vector<GridRow> rows(to - from);
    if (!connection_) connection_ = std::make_unique<Connection>(path_);
    if (!connection_->isOpen() || from >= to) return rows;
    QStringList marks;
    QVariantList args;
    for (std::size_t i = from; i < to; ++i) {
        marks << QStringLiteral("?");
        args << ids_[i];
    }
    QSqlQuery q(connection_->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ID, Shop, nID, Barcode, Name, Price, Number, Discount, \"Sum\", \"Date\" FROM Sale "
                             "WHERE ID IN (%1)")
                  .arg(marks.join(u',')));
    for (const QVariant& a : args) q.addBindValue(a);
    if (!q.exec()) return rows;
    // IN returns the rows in no promised order and each ID once, hence the lookup by ID.
    std::unordered_map<qint64, GridRow> byId;
    while (q.next()) {
        GridRow row;
        for (int i = 1; i < 9; ++i) row.append(q.value(i).toString());
        row.append(gridDate(q.value(9).toString()));
        byId.emplace(q.value(0).toLongLong(), std::move(row));
    }
    // In the order found; a row deleted since shows empty. An ID may stand
    // twice (two VIP sales naming one line).
    for (std::size_t i = from; i < to; ++i) {
        const auto it = byId.find(ids_[i]);
        // Copied, not moved, as the same ID may come again.
        if (it != byId.end()) rows[i - from] = it->second;
    }
    return rows;
}

} // namespace pos
