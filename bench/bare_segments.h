// The article texts a line carries, as bare SQL finds them: the barcode
// structure read once from config, then per barcode each segment's code
// looked up in its code table (a prepared statement per table). A code no
// row has reads "unknown", a row without a text Null. joined() gives the same
// texts as SQL for a set-based statement.
#pragma once

#include "platform/db/database.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace bench {

class BareSegments {
public:
    explicit BareSegments(db::Database& main)
    {
        const auto config = main.first("SELECT chima, chimalen, sehao, sehaolen, type, typelen, ling, linglen, year, "
                                       "yearlen, month, monthlen, define1, define1len, define2, define2len, define3, "
                                       "define3len FROM config");
        const char* names[] = {"m_chima", "m_sehao", "m_type",    "m_ling",    "m_year",
                               "m_month", "m_define1", "m_define2", "m_define3"};
        for (int i = 0; i < 9; ++i) {
            if (!config || config->value(2 * i).toInt() <= 0) continue;
            auto q = std::make_unique<QSqlQuery>(main.handle());
            q->prepare(QStringLiteral("SELECT memo FROM %1 WHERE id = ? ORDER BY rowid LIMIT 1").arg(QLatin1String(names[i])));
            segments_.push_back({QLatin1String(names[i]), config->value(2 * i).toInt(),
                                 config->value(2 * i + 1).toInt(), std::move(q)});
        }
    }

    QStringList columns() const
    {
        QStringList out;
        for (const auto& s : segments_) out << s.column;
        return out;
    }

    // The texts of columns() for this barcode, each code looked up once:
    // a run over many barcodes meets few codes.
    QVariantList memos(const QString& barcode)
    {
        QVariantList out;
        for (auto& s : segments_) {
            QString code = barcode.mid(s.start - 1, s.length);
            if (code.isNull()) code = QStringLiteral(""); // past the end: the empty code, as substr() gives
            auto it = s.seen.find(code);
            if (it == s.seen.end()) it = s.seen.insert(code, lookUp(s, code));
            out << it.value();
        }
        return out;
    }

    // The same texts set-wise, for rows whose barcode is the expression
    // `barcode`: the select list of columns() (each led by a comma, named as
    // the column it fills) and the
    // LEFT JOINs of the code tables it reads.
    struct Joined {
        QString select, joins;
    };
    Joined joined(const QString& barcode) const
    {
        Joined j;
        for (size_t i = 0; i < segments_.size(); ++i) {
            const Segment& s = segments_[i];
            const QString a = QStringLiteral("seg%1").arg(i);
            j.select += QStringLiteral(", CASE WHEN %1.rowid IS NULL THEN 'unknown' ELSE trim(%1.memo) END AS %2")
                            .arg(a, s.column);
            // A code may stand in its table more than once: its first row counts.
            j.joins += QStringLiteral(" LEFT JOIN %1 %2 ON %2.rowid = (SELECT rowid FROM %1 WHERE id = substr(%3, %4, %5) "
                                      "ORDER BY rowid LIMIT 1)")
                           .arg(s.column, a, barcode)
                           .arg(s.start)
                           .arg(s.length);
        }
        return j;
    }

private:
    struct Segment {
        QString column;
        int start, length;
        std::unique_ptr<QSqlQuery> find;
        QHash<QString, QString> seen{}; // memos' texts by code
    };
    static QString lookUp(Segment& s, const QString& code)
    {
        s.find->bindValue(0, code);
        s.find->exec();
        const QString text = s.find->next() ? s.find->value(0).toString().trimmed() : QStringLiteral("unknown");
        s.find->finish();
        return text;
    }
    std::vector<Segment> segments_;
};

} // namespace bench
