// The three stock sides (the company, the counters, the distributors) as
// the stock windows, the opening stock and its query see them: one place
// for their tables, their column lists and their party master, so that a
// member names its side and nothing else.
#pragma once

#include "documents/stock_book.h"

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace stock {

using documents::Book;

// The party master of a side: counters or distributors.
struct PartyMaster {
    QString table{}; // zhuangui_base, saler_base
    QString key{};   // zhuangui_id, saler_id
    QString word{};  // "专柜", "经销商": the chooser's label
    QString column{}; // the statistics grid's party column: "专柜名", "经销商"
    QString telOut{}; // the print header's party line: "专柜：", "经销商："
    QString noParty{}; // an entry without a known party: "专柜未选！", "经销商未选！"
};

struct Side {
    Book book;
    QString stock{};      // the side's stock table, as the stock book names it
    QString statistics{}; // company_kc ...: the stock or archive rows a run copies
    QString archive{};    // company_init_kc_all ...: the carried opening stock, per day
    QString staging{};    // company_init_kc ...: the opening stock not yet carried
    QString scratch{};    // company_padian ...: the stocktaking's counted pieces
    QString stamp{};      // the party name column of the statistics ("" for the company)
    const PartyMaster* party = nullptr; // null for the company
    QStringList stockColumns{}, archiveColumns{}, statisticsColumns{};
};

const Side& side(Book b);

// The first party row of that name (trimmed, compared as stored), or "".
QString partyIdByName(db::Database& main, const PartyMaster& party, const QString& name);
// The name of the party with that numeric id, or "" when there is none or its name is blank.
QString partyNameById(db::Database& main, const PartyMaster& party, const QString& id);

// The SQL that gives the party name of a row's idname, as partyNameById does.
QString sqlPartyName(const PartyMaster& party, const QString& idColumn);

} // namespace stock
