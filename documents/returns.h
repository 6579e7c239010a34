// What every return member of the document design shares: goods go back
// against the flow of delivery (to a supplier, from a counter, from a
// distributor). The lines keep a remark, the three kinds share one line
// layout and one reversal scratch, the windows name their controls alike,
// and each line is tested against the stock the goods leave. A return
// member starts from returnMember() and adds its tables, party and legs.
#pragma once

#include "documents/document_member.h"

namespace documents {

DocumentFormMember returnMember();

// What the returns out of a party's own stock (a counter's, a
// distributor's) differ in: the party and its stock book, the tables, how
// the company row the goods come back to is valued, and a few texts.
// Everything else is one return.
struct ReturningParty {
    QString window, caption, title, partyWord; // partyWord: "专柜" or "经销商"
    QString headTable, lineTable, postedLineTable, prefix;
    Party party;
    Book book;
    Valuation companyValue;
    QString chooseParty;        // the barcode box and a line without a party
    QString sourceStockShort;   // a new line above the party's stock
    QString partyIdCaption;     // head grid column of the party id
    QString reverseQuestion;
    int rowDeleteCode = 0;
    QString reportTemplate;
    QString importTempTable, importKind;
};

// The return from a party's stock: lines tested against that stock less
// the party's unposted returns and held as pending on its counters; posting
// takes them out of the party's stock (re-valued at the line's price) and
// back into company stock, whose counters do not move.
DocumentFormMember partyReturnMember(const ReturningParty& r);

} // namespace documents
