// One window of the document design: the captions, grids, messages, print
// map, import request and row-delete code of a document kind's window, on
// top of the kind itself. The stock test at entry follows the kind's
// legs and the member's texts; only a true oddity needs a hooks object.
#pragma once

#include "documents/document_kind.h"
#include "platform/msgbox/msgbox.h"
#include "shell/formats.h"

#include <QPair>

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
    MoneyTotal,
    // The party's contact columns, and the role-1 party's name and contacts.
    PartyTel,
    PartyFax,
    PartyAddress,
    Party1Name,
    Party1Tel,
    Party1Fax,
    Party1Address,
};

struct Messages {
    QString newQuestion;      // vNewDocument
    QString saveNoParty;      // vSaveDocument without a party
    msgbox::Icon saveNoPartyIcon = msgbox::Icon::Warning;
    QString cancelQuestion;   // vCancelDocument
    QString postQuestion;     // vPostDocument
    QString partyNotChosen;   // barcode look-up and picker without a party
    QString lineNoParty;      // line confirmation without a party
    // Kinds with two parties: confirming a line without the role-1 party,
    // and with the same party in both roles when they must differ ("" = no check).
    QString lineNoParty1;
    QString samePartyTwice;
    QString postNoParty;      // posting a document without a party ("" = allowed)
    // The same refusals for the role-1 party: saving, posting, and entering
    // the barcode box without it.
    QString saveNoParty1;
    QString postNoParty1;
    QString barcodeNoParty1;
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
    // Whether the entry boxes and the figure labels are emptied then, with
    // the focus back in the barcode box (a transfer shows no stale figures).
    bool unknownBarcodeEmptiesEntry = false;
    QString lineNoBarcode;   // confirming with an empty barcode box
    QString lineNoQuantity;  // confirming a quantity that is empty or 0
    // Kinds whose lines hold goods of a stock (a leg with a pending sign):
    // the refusals of a line the stock cannot give ("" = no stock test at
    // entry), the question when the pending quantity would pass the stock
    // ("" = not asked), and the captions of the two stock labels.
    QString noSourceStock;
    QString sourceStockShort;
    QString pendingOverStock;
    QString sourceStockLabel;
    QString unpostedLabel;
    // The icon of the quantity and stock refusals at confirmation, and the
    // refusals (by text) shown with another one.
    msgbox::Icon entryRefusalIcon = msgbox::Icon::None;
    QList<QPair<QString, msgbox::Icon>> refusalIcons;
    // A corrected line the stock cannot give ("" = sourceStockShort).
    QString sourceStockShortOnCorrection;
    // vSaveDocument's question, and the question when the entry boxes still
    // hold an unfinished line.
    QString saveQuestion = QStringLiteral("确定要保存吗？");
    // The refusals of the head operations without a document and on a posted
    // one, and the questions before a document or a line is deleted.
    QString editNoDocument = QStringLiteral("没有数据，不能修改！");
    msgbox::Icon editNoDocumentIcon = msgbox::Icon::None;
    QString editPosted = QStringLiteral("已经记帐，不能修改！");
    QString deletePosted = QStringLiteral("你不能删除已经记帐的单据号");
    msgbox::Icon deletePostedIcon = msgbox::Icon::Information;
    QString postPosted = QStringLiteral("此单据号已经记帐过");
    msgbox::Icon postPostedIcon = msgbox::Icon::Information;
    QString deleteQuestion = QStringLiteral("确定要删除此单据号吗?");
    QString deleteLineQuestion = QStringLiteral("确定要删除此行的数据吗?");
    QString unfinishedQuestion = QStringLiteral("有未操作完的记录，要返回操作吗？");
    // vReverseDocument's question.
    QString reverseQuestion = QStringLiteral("确定要冲红吗？");

    msgbox::Icon refusalIcon(const QString& text) const
    {
        for (const auto& [t, icon] : refusalIcons)
            if (t == text) return icon;
        return entryRefusalIcon;
    }
};

// Object names of the window's controls that differ between members (the
// designs they come from named them differently); tests and the main
// window find the controls by these names.
struct ControlNames {
    QString headGrid = QStringLiteral("DBGrid1");
    QString lineGrid = QStringLiteral("DBGrid");
    QString date = QStringLiteral("datetxt");
    QString quantityTotal = QStringLiteral("Sumnumlab");
    QString moneyTotal = QStringLiteral("SumMonenyLab");
    QString stockLabel = QStringLiteral("amountlab");
    QString unpostedLabel = QStringLiteral("amountlab1");
    // The party boxes by role.
    QString partyCombo = QStringLiteral("Combo_id");
    QString party1Combo = QStringLiteral("Combo_id1");
};

// The price the entry area proposes for a looked-up barcode.
enum class ProposedPrice {
    CostPrice, // the article's costprice, to cents
    ListPrice, // the article's list price as stored
};

// Hand-over to the scanned-file import: the member's row of the import
// kinds is made from this and the kind's line table.
struct ImportRequest {
    QString tempTable; // scratch table the collector's pieces are counted into
    QString kind;      // gImportKind
    QString noParty;   // refusal of the import while the party box is empty
    QString noParty1 = {}; // the same while the role-1 party box is empty
    bool noPartyFocusesParty = false; // that refusal puts the focus back on the party box
    QString callback = QStringLiteral("cmdrefash_Click"); // the window's slot called after the import
    QString button = QStringLiteral("pandian"); // the import button's name and caption
    QString buttonCaption = QStringLiteral("数据导入");
};

// The labels and buttons of the query frame sql_frm.
struct QueryFrameText {
    QString number = QStringLiteral("进货单号");
    QString date = QStringLiteral("进货日期");
    QString party = QStringLiteral("供应商名称");
    QString party1 = {}; // the role-1 party's label (kinds with two parties)
    QString posted = QStringLiteral("是否记帐");
    QString ok = QStringLiteral("查询");
    QString cancel = QStringLiteral("放弃");
    // Cancel leaves the number and party texts for the next search (false: empties them).
    bool cancelKeepsTexts = false;
    // Either button empties the date box too (false: the date stays for the next search).
    bool closingEmptiesDate = false;
    // The boxes' object names: number, date text and its picker, the party boxes by role.
    QString numberBox = QStringLiteral("nocom");
    QString dateBox = QStringLiteral("datesqltxt");
    QString datePicker = QStringLiteral("datesqltxt1");
    QString partyBox = QStringLiteral("salercom");
    QString party1Box = QStringLiteral("salercom1");
    // How a typed party name is matched: by part of the name (the one party
    // that has it; none: no head), or exactly (a name no party has drops the
    // condition).
    enum class PartyMatch { Contains, ExactOrAny } partyMatch = PartyMatch::Contains;
};

// The label PriceLab beside the price box, captioned "原价": the list price
// of the barcode looked up, in its format, and its texts when the entry
// line is emptied and after a line is written.
struct ListPriceLabel {
    bool shown = false; // the window has it; its price box is then captioned "现价"
    CellFormat format = CellFormat::Price;
    QString cleared = QStringLiteral("￥0.00");
    QString afterLine = QStringLiteral("现价");
};

// The captions beside the head's serial number and date picker, and over
// the price box where no list price stands beside it (there it is "现价").
// The party boxes' captions are their parties' labels.
struct FieldCaptions {
    QString serial = QStringLiteral("流水号：");
    QString date = QStringLiteral("进货日期");
    QString price = QStringLiteral("单价");
};

struct DocumentFormMember : DocumentKind {
    QString window;  // class and object name of the member window
    QString caption; // window caption
    QString title;   // title label over the grids

    // The entry area has the "*" button that opens the price-list picker.
    bool pricePicker = true;
    ProposedPrice proposedPrice = ProposedPrice::CostPrice;
    // The window opens on the first document (lowest no1) instead of the last.
    bool opensOnFirstHead = false;
    // Entry-box rules: the quantity box takes a decimal point (pieces sold
    // by measure), and Enter in an empty discount box writes this text ("" = leaves it empty).
    bool quantityTakesPoint = false;
    QString emptyDiscountOnEnter;
    // Enter in the barcode box also proposes a quantity of 1.
    bool proposesQuantity = false;
    // The discount box takes digits and a point only (false: any key).
    bool discountKeysFiltered = true;
    // Leaving the price box empty, or for an article listed at 0, writes
    // this rate into the discount box ("" = an empty box leaves the rate,
    // a list price of 0 gives 0.00).
    QString noRateDiscount;
    // Leaving the discount box writes its rate "0.00" (an empty box 0.00)
    // before the price follows it.
    bool discountBoxFormatted = false;
    // Leaving the price box: a price equal to the list price leaves the
    // rate as it is, and a price typed for an article listed at 0 stays as
    // typed with the rate unchanged (an empty box becomes 0).
    bool priceKeptOffList = false;
    // The party box takes typed keys: when it is left (or on Enter) a text
    // that is a party's number, or names one item of the list, chooses that
    // party, and any other text is refused (false: the list's items only).
    bool partyTyped = false;
    // The head panel has the remark box memotxt, written with the head.
    bool memoBox = false;
    // The entry test refuses a barcode without stock before it looks at
    // price and quantity (false: after them, just before the need test).
    bool stockTestFirst = true;
    // The entry area has the remark box memotxt, written into each line's memo.
    bool lineMemo = false;
    ListPriceLabel priceLab;
    FieldCaptions labels;
    ControlNames controls;
    QString queryKeyCaption = QStringLiteral("查单"); // caption of the toolbar key sql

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
