#include "testkit/documents.h"

#include "documents/document_kind.h"
#include "platform/db/database.h"
#include "shell/clock.h"

namespace testkit {

QVariant insertRow(db::Database& db, const QString& table, const QHash<QString, QVariant>& values)
{
    QStringList columns, marks;
    QVariantList args;
    for (auto i = values.begin(); i != values.end(); ++i) columns << i.key(), marks << QStringLiteral("?"), args << i.value();
    return db.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')), args)
        .lastInsertId;
}

QVariant addDocument(db::Database& main, const documents::DocumentKind& k, const QString& party,
                     QHash<QString, QVariant> line)
{
    QHash<QString, QVariant> head{{QStringLiteral("table1"), k.prefix + QStringLiteral("00001")},
                                  {k.dateColumn, shell::today().toString(Qt::ISODate)}};
    for (const documents::Party* p : {&k.party, &k.party1})
        if (p->present()) head.insert(p->headColumn, p->headHoldsName ? party : QStringLiteral("1"));
    const QVariant no1 = insertRow(main, k.headTable, head);
    line.insert(QStringLiteral("no1"), no1);
    for (auto i = line.begin(); i != line.end();) i = k.lineColumns.contains(i.key()) ? std::next(i) : line.erase(i);
    insertRow(main, k.lineTable, line);
    return no1;
}

} // namespace testkit
