// Stored rows as a test compares them: keyed rows of named cells, and the
// cells where two readings differ, named by row key and column with each
// side's value and kind (a failing comparison of whole rows would print
// them as raw bytes).
#pragma once

#include "platform/db/database.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace testkit {

// A value with its kind, Null apart from an empty text, a real to the last bit.
inline QString describe(const QVariant& v)
{
    if (!v.isValid()) return QStringLiteral("no value");
    const QString kind = QString::fromLatin1(v.typeName());
    if (v.isNull()) return kind + QStringLiteral(" Null");
    switch (v.typeId()) {
    case QMetaType::QString: return kind + QStringLiteral(" \"") + v.toString() + u'"';
    case QMetaType::QByteArray: return kind + QStringLiteral(" 0x") + QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::Double: return kind + u' ' + QString::number(v.toDouble(), 'g', 17);
    default: return kind + u' ' + v.toString();
    }
}

struct Cells {
    QStringList columns;
    QStringList keys; // in the order added
    QHash<QString, QVariantList> rows;

    void add(const QString& key, const QVariantList& row)
    {
        keys << key;
        rows.insert(key, row);
    }

    // A query's rows keyed by their first column; the other columns are the cells.
    static Cells read(QSqlQuery q)
    {
        Cells c;
        while (q.next()) {
            const QSqlRecord r = q.record();
            if (c.columns.isEmpty())
                for (int i = 1; i < r.count(); ++i) c.columns << r.fieldName(i);
            QVariantList row;
            for (int i = 1; i < r.count(); ++i) row << r.value(i);
            c.add(r.value(0).toString(), row);
        }
        return c;
    }
};

// One line per row only one side holds and per cell that differs (in kind,
// Null or value); empty when the two agree.
inline QString differences(const Cells& a, const Cells& b, const QString& left, const QString& right)
{
    QStringList out, keys = a.keys;
    for (const QString& k : b.keys)
        if (!a.rows.contains(k)) keys << k;
    const auto row = [](const Cells& c, const QString& k) {
        QStringList cells;
        const QVariantList r = c.rows.value(k);
        for (int i = 0; i < r.size(); ++i) cells << c.columns.value(i) + u'=' + describe(r.at(i));
        return cells.join(QStringLiteral(", "));
    };
    for (const QString& k : keys) {
        if (!b.rows.contains(k)) {
            out << QStringLiteral("%1: only in the %2: %3").arg(k, left, row(a, k));
        } else if (!a.rows.contains(k)) {
            out << QStringLiteral("%1: only in the %2: %3").arg(k, right, row(b, k));
        } else {
            const QVariantList p = a.rows.value(k), q = b.rows.value(k);
            for (qsizetype i = 0; i < qMax(p.size(), q.size()); ++i) {
                const QString x = describe(p.value(i)), y = describe(q.value(i));
                if (x != y)
                    out << QStringLiteral("%1, %2: %3 %4, %5 %6")
                               .arg(k, a.columns.value(i, b.columns.value(i, QString::number(i))), left, x, right, y);
            }
        }
    }
    return out.join(u'\n');
}

// Every row of every table of the named files, keyed "file.table".
using Tables = QMap<QString, Cells>;
inline Tables readTables(std::initializer_list<std::pair<const char*, db::Database*>> files)
{
    Tables out;
    for (auto [file, d] : files)
        for (const auto& t : d->rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
            const QString table = t.at(0).toString();
            out.insert(QLatin1String(file) + u'.' + table,
                       Cells::read(d->exec(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table))));
        }
    return out;
}

// The tables' differences, each after its key; a table only one side holds is named.
inline QString differences(const Tables& a, const Tables& b, const QString& left, const QString& right)
{
    QStringList out;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (const QString d = differences(it.value(), b.value(it.key()), left, right); !d.isEmpty())
            out << it.key() + u'\n' + d;
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key())) out << it.key() + QStringLiteral(": only in the ") + right;
    return out.join(u'\n');
}

} // namespace testkit
