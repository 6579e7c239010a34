/*
 * Replaces an account set's barcode structure, code tables, trading parties and price list with
 * seeded data. The segment table drives both halves: its memos go into the main database under
 * their list positions as codes, and barcodes are then joined from the same positions, so every
 * code in a barcode has its row. One random generator serves the parties first and the articles
 * after, so changing the number of parties also changes the barcodes a seed gives. The two
 * databases commit separately, the main one first.
 */
#include "bench/generator.h"

#include "platform/db/database.h"

#include <QSet>
#include <random>

namespace bench {

namespace {
// Segments of the 13-character structure: style 1-5, year 6, season 7,
// colour 8-9, size 10-11, collar 12, custom 13.
struct Segment {
    const char* table;
    const char* startColumn;
    int start, length;
    QStringList memos;
};

QList<Segment> segments()
{
    return {
        {"m_type", "type", 1, 5, {}},
        {"m_year", "year", 6, 1, {"2019", "2020", "2021", "2022", "2023", "2024", "2025", "2026"}},
        {"m_month", "month", 7, 1, {"春", "夏", "秋", "冬"}},
        {"m_sehao", "sehao", 8, 2, {"黑", "白", "红", "蓝", "绿", "灰", "米", "咖啡", "藏青", "粉", "黄", "紫"}},
        {"m_chima", "chima", 10, 2, {"XS", "S", "M", "L", "XL", "XXL", "160", "165", "170", "175", "180"}},
        {"m_ling", "ling", 12, 1, {"圆领", "V领", "立领", "翻领", "无领"}},
        {"m_define1", "define1", 13, 1, {"棉", "麻", "丝", "毛", "化纤"}},
    };
}

// Pads but never shortens: code(7, 2) is "07", code(123, 2) stays "123". A segment of length n can
// therefore hold at most 10^n memos before barcodes outgrow their 13 characters.
QString code(int i, int length) { return QString::number(i).rightJustified(length, u'0'); }
} // namespace

void generateMasterData(const QString& mainDbPath, const QString& productDbPath, quint32 seed, const Volume& v)
{
    std::mt19937 rng(seed);
    // Both ends count, giving 0 to n - 1, so n must be at least 1.
    auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };

    db::Database main(mainDbPath);
    db::Database product(productDbPath);
    QList<Segment> segs = segments();
    // 20000 articles make 500 styles; fewer than 40 still make one, as pick needs a non-empty
    // list.
    const int styles = qMax(1, v.articles / 40);
    for (int i = 0; i < styles; ++i) segs[0].memos << QStringLiteral("款%1").arg(i + 1);

    {
        db::Transaction tx(main);
        main.exec("DELETE FROM config");
        // Start and length pairs repeat those in segments() and must change with them.
        main.exec("INSERT INTO config (barcodelen, type, typelen, year, yearlen, month, monthlen, sehao, sehaolen, "
                  "chima, chimalen, ling, linglen, define1, define1len, define1name) "
                  "VALUES (13, 1, 5, 6, 1, 7, 1, 8, 2, 10, 2, 12, 1, 13, 1, '面料')");
        for (const Segment& s : segs) {
            main.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(s.table)));
            for (int i = 0; i < s.memos.size(); ++i)
                main.exec(QStringLiteral("INSERT INTO %1 (id, memo) VALUES (?, ?)").arg(QString::fromLatin1(s.table)),
                          {code(i, s.length), s.memos[i]});
        }
        const char* districts[] = {"东城", "西城", "南区", "北区", "新区"};
        // Only counters get a number of their own, "0001" upwards; the running number keeps names
        // distinct within a table.
        auto parties = [&](const char* table, const char* kind, int count, bool counter) {
            main.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
            for (int i = 1; i <= count; ++i) {
                const QString name = QStringLiteral("%1%2%3").arg(QString::fromUtf8(districts[pick(5)]),
                                                                   QString::fromUtf8(kind)).arg(i);
                const QString tele = QStringLiteral("0571-8%1").arg(100000 + pick(900000));
                const QString address = QStringLiteral("%1路%2号").arg(QString::fromUtf8(districts[pick(5)])).arg(1 + pick(300));
                if (counter)
                    main.exec("INSERT INTO zhuangui_base (zhuanguiNo, name, tele, fax, address, memo) VALUES (?, ?, ?, ?, ?, '')",
                              {code(i, 4), name, tele, tele, address});
                else
                    main.exec(QStringLiteral("INSERT INTO %1 (name, tele, fax, address, memo) VALUES (?, ?, ?, ?, '')")
                                  .arg(QString::fromLatin1(table)),
                              {name, tele, tele, address});
            }
        };
        parties("supplier_base", "供应商", v.suppliers, false);
        parties("saler_base", "经销商", v.distributors, false);
        parties("zhuangui_base", "专柜", v.counters, true);
        tx.commit();
    }

    db::Transaction tx(product);
    product.exec("DELETE FROM bar");
    QSet<QString> seen;
    // Repeats are drawn again. The other six segments give 105,600 combinations per style against
    // about 40 wanted, so the loop ends quickly.
    while (seen.size() < v.articles) {
        QString barcode;
        for (const Segment& s : segs) barcode += code(pick(int(s.memos.size())), s.length);
        if (seen.contains(barcode)) continue;
        seen.insert(barcode);
        // The style segment comes first, so its five digits turn back into the index of its memo.
        const int style = barcode.left(5).toInt();
        // One price per style, from 49 to 539: style 3 gives 111 % 50 = 11, so 159.00, and a cost
        // of 71.55.
        const double price = 49 + (style * 37 % 50) * 10 + 0.0;
        product.exec("INSERT INTO bar (Barcode, Name, Price, costprice, Discount) VALUES (?, ?, ?, ?, 1)",
                     {barcode, segs[0].memos[style], QString::number(price, 'f', 2),
                      QString::number(price * 0.45, 'f', 2)});
    }
    tx.commit();
}

} // namespace bench
