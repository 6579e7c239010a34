// The article texts a line carries, as bare SQL finds them: the barcode
// structure read once from config, then per barcode each segment's code
// looked up in its code table (a prepared statement per table). A code no
// row has reads "unknown", a row without a text "".
#pragma once

#include "platform/db/database.h"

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

    // The texts of columns() for this barcode.
    QVariantList memos(const QString& barcode)
    {
        QVariantList out;
        for (auto& s : segments_) {
            s.find->bindValue(0, barcode.mid(s.start - 1, s.length));
            s.find->exec();
            out << (s.find->next() ? s.find->value(0).toString().trimmed() : QStringLiteral("unknown"));
            s.find->finish();
        }
        return out;
    }

private:
    struct Segment {
        QString column;
        int start, length;
        std::unique_ptr<QSqlQuery> find;
    };
    std::vector<Segment> segments_;
};

} // namespace bench
