// A read-only table model over one SELECT that fetches its rows in chunks as
// the view scrolls, so a grid over a work table of a million lines opens on
// its first screen without reading the rest. The statement is given as its
// parts (columns, the FROM/WHERE clause with bound values, the order), the
// row count comes from SQL, and each cell is shown through a formatter.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

namespace db {

class Database;

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // How a raw value is shown and aligned; the default shows it as text.
    using Formatter = std::function<QVariant(int column, const QVariant& value, int role)>;

    explicit QueryModel(Database& db, QObject* parent = nullptr);

    // `columns` are selected from `from` (a table, or a table with a WHERE
    // clause whose ? take `args`) in `orderBy` order. `hidden` columns are
    // read with each row (for a party stamp, say) but not shown. While the
    // columns stay the same the model is not reset, so a view keeps its
    // hidden columns and renamed captions across runs.
    // `rowKey`: a named column of `from`, unique to each row, that ends the
    // order (the line queries' row_); never rowid itself, which the rows
    // read through `from` do not carry (std::invalid_argument).
    // Where the order sorts by more than the key, a chunk's keys are then
    // sorted alone and only its rows read whole: sorting every row whole
    // cost a fifth more for the first chunk, twice as much further down.
    // Where the order ends with the key, a chunk is read from the order's
    // values at the last row shown, not by skipping the rows before it: a
    // chunk far down then costs what the first does, where an offset sorts
    // every row above it again (seconds a chunk at a million rows).
    void setQuery(const QStringList& columns, const QStringList& captions, const QString& from,
                  const QVariantList& args, const QString& orderBy, const QStringList& hidden = {},
                  const QString& rowKey = {});
    // Shows rows read elsewhere (each holds `columns`, then `hidden`), all
    // at once: a short list its owner reads with a kept statement. The
    // model then has no statement to refresh or fetch from.
    void setRows(const QStringList& columns, const QStringList& captions, std::vector<QVariantList> rows,
                 const QStringList& hidden = {});
    void setFormatter(Formatter f) { formatter_ = std::move(f); }
    // Reads the statement again from its first chunk.
    void refresh();
    void clear();

    // Rows the statement gives in all (fetched or not), counted by SQL.
    int totalRows() const { return total_; }
    // The raw value of a column or hidden column by name; invalid when out of range.
    QVariant raw(int row, const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Captions align as the formatter aligns the column's cells.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    static constexpr int kChunk = 256;

    // How a chunk is read: after the row before it (the order's values at
    // that row bound), or by skipping the rows before it; Cheaper picks the
    // cheaper of the two for the chunk's place (what the model reads).
    enum class Form { Cheaper, AfterRow, ByOffset };
    // The statement of the chunk after `offset` rows, the last of which had
    // the order's values `lastKey` (not known: empty). Where the order ends with the key, each row read holds
    // the order's values after the fields (`valued`), read after that row
    // (`keyed`) or at the offset.
    struct Chunk {
        QString sql;
        QVariantList args;
        bool keyed = false;
        bool valued = false;
    };
    // Cheaper may read a sample of `from` to choose.
    Chunk chunkQuery(int offset, const QVariantList& lastKey, Form form = Form::Cheaper) const;
    // The order's values of a row read by chunkQuery: its expressions.
    QStringList orderValues() const;

private:
    void setColumns(const QStringList& columns, const QStringList& captions, const QStringList& hidden);
    void fetchChunk();
    void dropRows();
    // The order's terms when the keyed form can read after a row: each an
    // expression and its direction, the key last; none otherwise.
    struct OrderTerm {
        QString expression;
        bool descending = false;
    };
    static std::vector<OrderTerm> keyedOrder(const QString& orderBy, const QString& rowKey);
    // `names`: what the order's terms are called where the test is made
    // (none: their expressions).
    QString after(const QVariantList& lastKey, QVariantList& args, const QStringList& names = {}) const;
    bool afterRowPays(int offset, const QVariantList& lastKey) const;
    bool comesInOrder(int offset, const QVariantList& lastKey) const;

    Database& db_;
    QStringList columns_, captions_, hidden_;
    QString from_, orderBy_, rowKey_;
    QVariantList args_;
    std::vector<QVariantList> rows_;
    std::vector<OrderTerm> keyed_; // the order read after a row, or empty
    QVariantList lastKey_;         // the order's values at the last row read
    int total_ = 0;
    Formatter formatter_;
};

} // namespace db
