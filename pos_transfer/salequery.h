// The record view's queries over the product database, without widgets: the
// sale lines by barcode, name, shop and day; the VIP sales by card and shop
// joined to their sale lines in one statement; and the operator's own
// condition. A query lists the IDs of the Sale rows it finds, in grid
// order, on a thread and a read-only connection of its own, so that a
// heavy condition never stalls the window thread (which also receives the
// tills' records) and can be stopped; the grid's model then reads the rows
// it shows by ID, a screen at a time. Every value is bound.
#pragma once

#include "platform/db/interrupter.h"

#include <QAbstractTableModel>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QThread;

namespace pos {

// A ticked box with its text; nullopt when the box is not ticked.
struct SaleCriteria {
    std::optional<QString> barcode, name, shop, date, cardNo;
};

// One grid row: column 0 empty, then 分店号, 流水号, 条码, 名称, 单价, 数量,
// 折率, 小计, 日期 ("2026/12/16"). Kept as one text with the columns'
// bounds: a row costs one allocation, not ten.
class GridRow {
public:
    static constexpr int kColumns = 10;
    void append(QStringView column);
    QString column(int c) const { return text_.mid(bounds_[c], bounds_[c + 1] - bounds_[c]); }

private:
    QString text_;
    std::array<int, kColumns + 1> bounds_{};
    int filled_ = 1; // column 0 is empty
};

// The statement that lists the IDs a query finds, or why the input was
// refused before it reached the database.
struct SaleStatement {
    QString sql;
    QVariantList args;
    QString refusal;
};

// 销售记录: `Sale` rows matching the ticked boxes whose text is not empty.
SaleStatement salesStatement(const SaleCriteria& c);
// VIP销售: for each `Sale_VIP` row with the card and shop (a ticked box
// counts even when empty), its sale lines (same number and shop) matching
// the barcode, name and date boxes.
SaleStatement vipSalesStatement(const SaleCriteria& c);
// The `Sale` rows where the operator's condition holds; one statement
// only, on a connection that cannot write.
SaleStatement customStatement(const QString& condition);

// One query on its own thread and connection. found() tells that IDs wait
// in takeFound() (the first ones as soon as a screen's worth is there),
// finished() that the query ended with status().
class SaleQueryRun : public QObject {
    Q_OBJECT
public:
    enum class Status { Running, Ok, CannotOpen, Rejected, Cancelled };

    SaleQueryRun(const QString& dbPath, SaleStatement statement, QObject* parent = nullptr);
    // Stops the query and waits for its thread.
    ~SaleQueryRun() override;

    void start();
    // From the window thread at any moment; finished() follows soon.
    void cancel() { interrupter_.interrupt(); }
    Status status() const;
    QString error() const; // the database's words
    std::vector<qint64> takeFound();

    // A screen's worth: sent at once, before the rest is found.
    static constexpr std::size_t kFirstBatch = 256;

signals:
    void found();
    void finished();

private:
    void work();
    void hand(std::vector<qint64>& batch);
    void end(Status status, const QString& error);

    QString path_;
    SaleStatement statement_;
    db::Interrupter interrupter_;
    QThread* thread_ = nullptr;
    mutable QMutex mutex_;
    std::vector<qint64> found_;
    Status status_ = Status::Running;
    QString error_;
};

// The result grid's rows (the header is the view's own header row): the
// IDs found, and the rows themselves read by ID in pages as the grid shows
// them, a bounded number of pages kept.
class SaleGridModel : public QAbstractTableModel {
public:
    static constexpr int kColumns = GridRow::kColumns;
    static constexpr int kPage = 128;
    static constexpr std::size_t kPagesKept = 64;

    explicit SaleGridModel(QObject* parent = nullptr);
    ~SaleGridModel() override;

    // A new, empty result over the product database at `dbPath`.
    void reset(const QString& dbPath);
    void clear() { reset({}); }
    void append(const std::vector<qint64>& ids);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(ids_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QString text(int row, int column) const;

private:
    class Connection;
    const std::vector<GridRow>& page(int number) const;
    std::vector<GridRow> readPage(int number) const;

    QString path_;
    std::vector<qint64> ids_;
    mutable std::unique_ptr<Connection> connection_;
    mutable std::unordered_map<int, std::vector<GridRow>> pages_;
    mutable std::list<int> recent_; // page numbers, the last used first
};

// "2026-12-16 10:20:00" → "2026/12/16"; other text unchanged.
QString gridDate(const QString& stored);

} // namespace pos
