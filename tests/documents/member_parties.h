// Test seed shared by the tests that run every document kind: the parties
// of the given ids ("P<id>") in every member's party tables, so any kind's
// head can name them, and articles in stock on every book.
#pragma once

#include "documents/members.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <initializer_list>

namespace documents {

inline void addMemberParties(db::Database& d, std::initializer_list<int> ids)
{
    for (MemberOf member : documentMembers())
        for (const Party* p : {&member().party, &member().party1})
            if (p->present())
                for (int id : ids)
                    d.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, %3) VALUES (?, ?)").arg(p->table, p->key, p->name),
                           {id, QStringLiteral("P%1").arg(id)});
}

// The articles (cost 6, price 10), 50 of each in the company's stock and
// under party 7 on the counters' and distributors' books.
inline void addArticlesInStock(testkit::Fixture& fx, std::initializer_list<const char*> barcodes)
{
    auto& d = fx.main();
    for (const char* b : barcodes) {
        fx.addArticle(b, "衣", "10.00", "6.00");
        d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('1', ?, 6, 50, 300)", {b});
        d.exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES (?, NULL, 50, 0)", {b});
        for (const char* t : {"zhuangui", "saler"}) {
            d.exec(QStringLiteral("INSERT INTO %1_kc_body (no1, barcode, idname, price, x_price, discount, amount1, "
                                  "summoneny) VALUES ('1', ?, '7', 10, 9, 0.9, 50, 500)")
                       .arg(t),
                   {b});
            d.exec(QStringLiteral("INSERT INTO %1_amount (barcode, idname, amountkc, amount1) VALUES (?, '7', 50, 0)").arg(t),
                   {b});
        }
    }
}

} // namespace documents
