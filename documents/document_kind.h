// The descriptor of one member of the document window design: every value
// in which the eleven document kinds differ, declared as data. Where kinds
// differ in behaviour (stock test and pending quantities at entry, stock
// moves of posting and reversal) the descriptor points at a hooks object.
#pragma once

#include "platform/msgbox/msgbox.h"
#include "shell/formats.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace documents {

class DocumentHooks;

// Barcode segments whose line-grid column is hidden when the segment is
// not used (its start is 0).
enum class Segment { None, Year, Month, Type, Ling, Sehao, Chima, Define1, Define2, Define3 };

struct GridColumn {
    QString field;
    QString caption;
    using Format = CellFormat;
    Format format = Format::Text;
    Segment segment = Segment::None;
};

// The party of a kind: its master table and where heads and lines keep it.
struct Party {
    QString table;      // supplier_base
    QString key;        // supplier_id
    QString name;       // name
    QString headColumn; // saler_id of the head
    QString lineColumn; // idname of each line
    QString label;      // caption beside the combo
};

// What a print puts into a report_head slot.
enum class PrintSource {
    DocumentNumber,
    CompanyName,
    CompanyTel,
    CompanyFax,
    CompanyAddress,
    PartyName, // the party's name as the combo shows it in browse
    HeadDate,
    QuantityTotal,
    MoneyTotal
};

struct Messages {
    QString newQuestion;      // vNewDocument
    QString saveNoParty;      // vSaveDocument without a party
    msgbox::Icon saveNoPartyIcon = msgbox::Icon::Warning;
    QString cancelQuestion;   // vCancelDocument
    QString postQuestion;     // vPostDocument
    QString partyNotChosen;   // barcode look-up and picker without a party
    QString lineNoParty;      // line confirmation without a party
    QString postNoParty;      // posting a document without a party ("" = allowed)
    // Entering the barcode box without a party: the focus goes back to the
    // party combo with this text ("" = no such check; the look-up says
    // partyNotChosen instead).
    QString barcodeNoParty;
    // Line entry: a barcode the price list does not hold, when the barcode
    // box is left and on Enter in it; whether the price box shows 0.00 then
    // (false: it keeps what it held).
    QString unknownBarcode;
    QString unknownBarcodeOnEnter;
    bool unknownBarcodeZeroesPrice = true;
    QString lineNoBarcode;   // confirming with an empty barcode box
    QString lineNoQuantity;  // confirming a quantity that is empty or 0
};

// Hand-over to the scanned-file import.
struct ImportRequest {
    QString tempTable;
    QString lineTable;
    QString kind;
    QString button = QStringLiteral("pandian"); // the import button's name and caption
    QString buttonCaption = QStringLiteral("数据导入");
};

// The labels and buttons of the query frame sql_frm.
struct QueryFrameText {
    QString number = QStringLiteral("进货单号");
    QString date = QStringLiteral("进货日期");
    QString party = QStringLiteral("供应商名称");
    QString posted = QStringLiteral("是否记帐");
    QString ok = QStringLiteral("查询");
    QString cancel = QStringLiteral("放弃");
};

struct DocumentKind {
    QString window;  // class and object name of the member window
    QString caption; // window caption
    QString title;   // title label over the grids

    QString headTable;
    QString lineTable;
    QStringList lineColumns;  // one list for the line, scratch and posted-line tables
    QString postedLineTable;  // "" when the kind copies no posted lines
    QString reversalScratch;
    QString prefix;           // document number prefix
    QString dateColumn;       // head date column
    Party party;
    // Line columns besides no1 that make a line unique: a repeated entry
    // with the same values is merged into the existing line.
    QStringList mergeKey;
    // The line keeps a discount rate (line price / list price), shown and
    // typed in a discount box beside the price.
    bool lineDiscount = false;
    // The entry area has the "*" button that opens the price-list picker.
    bool pricePicker = true;
    // The window opens on the first document (lowest no1) instead of the last.
    bool opensOnFirstHead = false;

    Messages messages;

    QString filterCaption; // frame of the head-list filter
    QString headGridCaption;
    QList<GridColumn> headGrid;
    QString lineGridCaption;
    QList<GridColumn> lineGrid;

    int rowDeleteCode = 0; // gPopupFormCode of this window
    QString reportTemplate;
    QList<QPair<QString, PrintSource>> printHeader;
    ImportRequest import;
    QueryFrameText queryFrame;

    const DocumentHooks* hooks = nullptr;
};

} // namespace documents
