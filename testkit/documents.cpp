/*
 * Writes rows by turning a column-to-value hash into one INSERT with bound values. Both document
 * builders go through insertRow and take table and column names from the kind, so one routine
 * serves kinds with different tables.
 */
#include "testkit/documents.h"

#include "documents/document_kind.h"
#include "platform/db/database.h"
#include "shell/clock.h"

namespace testkit {

QVariant insertRow(db::Database& db, const QString& table, const QHash<QString, QVariant>& values)
{
    QStringList columns, marks;
    QVariantList args;
    // One loop fills all three lists, so column, mark and value stay matched whatever order the
    // hash gives. At least one entry is needed: SQLite takes no empty column list.
    for (auto i = values.begin(); i != values.end(); ++i) columns << i.key(), marks << QStringLiteral("?"), args << i.value();
    return db.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')), args)
        .lastInsertId;
}

QVariant addDocument(db::Database& main, const documents::DocumentKind& k, const QString& party,
                     QHash<QString, QVariant> line)
{
    // The number is fixed: prefix "AB" gives "AB00001" on every call.
    QHash<QString, QVariant> head{{QStringLiteral("table1"), k.prefix + QStringLiteral("00001")},
                                  {k.dateColumn, shell::today().toString(Qt::ISODate)}};
    for (const documents::Party* p : {&k.party, &k.party1})
        if (p->present()) head.insert(p->headColumn, p->headHoldsName ? party : QStringLiteral("1"));
    const QVariant no1 = insertRow(main, k.headTable, head);
    line.insert(QStringLiteral("no1"), no1);
    // erase returns the next entry, so only the kept branch steps forward. no1 is filtered like
    // the rest.
    for (auto i = line.begin(); i != line.end();) i = k.lineColumns.contains(i.key()) ? std::next(i) : line.erase(i);
    insertRow(main, k.lineTable, line);
    return no1;
}

void addSupplierDocuments(db::Database& main, const documents::DocumentKind& k, std::initializer_list<const char*> suppliers,
                          std::initializer_list<SupplierHead> heads, std::initializer_list<SupplierLine> lines,
                          const QHash<QString, QVariant>& lineValues)
{
    for (const char* name : suppliers) insertRow(main, k.party.table, {{k.party.name, QString::fromUtf8(name)}});
    for (const SupplierHead& h : heads)
        insertRow(main, k.headTable,
                  {{QStringLiteral("table1"), QString::fromUtf8(h.number)},
                   {k.dateColumn, QString::fromUtf8(h.date)},
                   {k.party.headColumn, QString::fromUtf8(h.supplier)},
                   {QStringLiteral("flag"), h.flag}});
    // Unlike addDocument, nothing is filtered here: each key of lineValues must be a column of the
    // line table. The inserts below replace equal keys from lineValues.
    for (const SupplierLine& l : lines) {
        QHash<QString, QVariant> line = lineValues;
        line.insert(QStringLiteral("no1"), QString::fromUtf8(l.no1));
        line.insert(QStringLiteral("barcode"), QString::fromUtf8(l.barcode));
        line.insert(QStringLiteral("m_sehao"), QString::fromUtf8(l.colour));
        line.insert(QStringLiteral("price"), l.price);
        line.insert(QStringLiteral("amount1"), l.qty);
        line.insert(QStringLiteral("summoneny"), l.price * l.qty);
        insertRow(main, k.lineTable, line);
    }
}

} // namespace testkit
