#include "pos/till_sales_import.h"

#include "documents/counter_sale.h"
#include "documents/document_service.h"
#include "documents/line_writer.h"
#include "platform/db/attached.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "shell/formats.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>

namespace pos {

namespace {

// The schema name the product database is attached under for the run.
const QString kProduct = QStringLiteral("pos_product");

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A Sale row's date as the document's date: the server stores
// "yyyy-mm-dd hh:mm:ss" (or Null when the till's date was unreadable).
QDate saleDate(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString t = text(v).trimmed();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? d : QDateTime::fromString(t, Qt::ISODate).date();
}

} // namespace

TillSalesImport::TillSalesImport(db::Database& main, db::Database& product) : main_(main), product_(product) {}

TillImportResult TillSalesImport::run()
{
    TillImportResult result;
    try {
        db::Attached attached(main_, product_.path(), kProduct);
        mendLastBatch();
        // BEGIN IMMEDIATE write-locks both files before any row is selected:
        // a second import waits here and then finds them marked.
        db::Transaction tx(main_);
        // The counters in key order, so that numbers follow a known order;
        // read under the lock, as another program may give a shop its
        // counter meanwhile.
        const auto counters =
            main_.rows(QStringLiteral("SELECT zhuangui_id, name, zhuanguiNo FROM zhuangui_base ORDER BY zhuangui_id"));
        if (counters.empty()) return {TillImportResult::Status::NoCounters, {}, {}};
        const qint64 batch = newBatch();
        // One writer for the run: articles, texts and names are read once.
        documents::LineWriter writer(main_, product_, documents::counterSaleKind());
        QStringList documents;
        int taken = 0;
        QSet<QByteArray> shops; // as Shop compares (NOCASE: ASCII letters folded)
        for (const QVariantList& c : counters) {
            const QString shop = text(c[2]).trimmed();
            // A shop an earlier counter has, in any case, gave that counter its rows.
            if (const QByteArray key = shop.toUtf8().toLower(); !shops.contains(key)) shops.insert(key);
            else continue;
            const QString number = importCounter(writer, batch, text(c[0]), text(c[1]).trimmed(), shop, &taken);
            if (!number.isEmpty()) documents << number;
        }
        // A run that took nothing keeps the last batch's lists (rolled back).
        if (documents.isEmpty()) return result;
        // The rows listed are marked at once, each page of Sale written once
        // rather than once per counter whose rows it holds.
        const int marked = main_.run(QStringLiteral("UPDATE %1.Sale SET mark1 = ? WHERE mark1 IS NULL "
                                                    "AND ID IN (SELECT sale_id FROM main.till_import_batch)")
                                         .arg(kProduct),
                                     {QStringLiteral("是")})
                               .rowsAffected;
        if (marked != taken) throw db::DbError(QStringLiteral("Sale rows changed during the import"));
        main_.run(QStringLiteral("INSERT INTO %1.till_import_batch (batch_no, sale_id) "
                                 "SELECT batch_no, sale_id FROM main.till_import_batch")
                      .arg(kProduct));
        tx.commit();
        result.documents = documents;
        if (afterCommit_) afterCommit_();
    } catch (const db::DbError& e) {
        result.status = TillImportResult::Status::Failed;
        result.error = db::failureLogged(QStringLiteral("导入没有完成，数据保持不变。"), e);
    }
    return result;
}

QString TillSalesImport::importCounter(documents::LineWriter& writer, qint64 batch, const QString& counterId,
                                       const QString& counterName, const QString& shop, int* taken)
{
    using documents::counterSaleKind;
    const QString unmarked = QStringLiteral("FROM %1.Sale WHERE Shop = ? AND mark1 IS NULL").arg(kProduct);
    QSqlQuery q = main_.exec(QStringLiteral("SELECT \"Date\", Barcode, Number, \"Sum\", Price ") + unmarked +
                                 QStringLiteral(" ORDER BY ID"),
                             {shop});
    // Dated by its earliest sale: the server stores one till's sales in the
    // order it sent them, but sales that came on another connection (the
    // till reconnected behind its backlog) may be stored ahead of them, so
    // the first row stored is not always the first sale.
    QDate firstDate;
    std::vector<documents::LinePiece> pieces;
    while (q.next()) {
        if (const QDate d = saleDate(q.value(0)); d.isValid() && (!firstDate.isValid() || d < firstDate)) firstDate = d;
        documents::LinePiece piece{text(q.value(1)).trimmed(), numVal(text(q.value(2))), std::nullopt};
        piece.money = numVal(text(q.value(3)));
        piece.listPrice = numVal(text(q.value(4)));
        pieces.push_back(std::move(piece));
    }
    q.finish();
    if (pieces.empty()) return {};

    documents::DocumentService service(main_, product_, counterSaleKind());
    const qint64 no1 = service.vNewDocument(firstDate);
    service.setParty(no1, counterId + u'|' + counterName);
    writer.writeAll(no1, {counterId}, pieces);
    // The write lock held since the rows were selected: the same rows,
    // listed under the run's batch and marked when every counter is done.
    const int listed =
        main_.run(QStringLiteral("INSERT INTO main.till_import_batch (batch_no, sale_id) SELECT ?, ID ") + unmarked,
                  {batch, shop})
            .rowsAffected;
    if (listed != int(pieces.size())) throw db::DbError(QStringLiteral("Sale rows changed during the import"));
    *taken += listed;
    return service.head(no1)->table1;
}

void TillSalesImport::mendLastBatch()
{
    // Writes the product file only, so this mend is itself whole or not at all.
    db::Transaction tx(main_);
    const auto lastBatch = [&](const QString& schema) {
        return main_.value(QStringLiteral("SELECT coalesce(max(batch_no), 0) FROM %1.till_import_batch").arg(schema)).toLongLong();
    };
    const qint64 inMain = lastBatch(QStringLiteral("main")), inProduct = lastBatch(kProduct);
    if (inMain == inProduct) return;
    if (inMain > inProduct) {
        // The documents were kept, the marks lost: mark what they took.
        main_.run(QStringLiteral("UPDATE %1.Sale SET mark1 = ? WHERE mark1 IS NULL "
                                 "AND ID IN (SELECT sale_id FROM main.till_import_batch)")
                      .arg(kProduct),
                  {QStringLiteral("是")});
    } else {
        // The marks were kept, the documents lost: the rows are free again.
        main_.run(QStringLiteral("UPDATE %1.Sale SET mark1 = NULL WHERE ID IN (SELECT sale_id FROM %1.till_import_batch)")
                      .arg(kProduct));
    }
    main_.run(QStringLiteral("DELETE FROM %1.till_import_batch").arg(kProduct));
    main_.run(QStringLiteral("INSERT INTO %1.till_import_batch (batch_no, sale_id) "
                             "SELECT batch_no, sale_id FROM main.till_import_batch")
                  .arg(kProduct));
    tx.commit();
}

qint64 TillSalesImport::newBatch()
{
    // Both lists agree here (mended at the start of the run), so either
    // file's number will do; the lists keep the last batch only.
    const qint64 batch =
        main_.value(QStringLiteral("SELECT coalesce(max(batch_no), 0) + 1 FROM main.till_import_batch")).toLongLong();
    for (const QString& schema : {QStringLiteral("main"), kProduct})
        main_.run(QStringLiteral("DELETE FROM %1.till_import_batch").arg(schema));
    return batch;
}

} // namespace pos
