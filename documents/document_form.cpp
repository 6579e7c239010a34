// Construction and layout of document_form; its head list and modes, head
// operations, line entry and party boxes each have a file of their own.
#include "documents/document_form.h"
#include "documents/document_form_parts.h"

#include "documents/sql_frm.h"
#include "platform/db/query_model.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/datepicker.h"
#include "shell/gridcells.h"
#include "shell/keyed_toolbar.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace documents {

using namespace form_parts;

// buildWindow() has to run before Form_Load(), which fills the grids, boxes and option buttons
// made there. Closing deletes the object, so a window must be created with new, and a plain
// pointer kept to it dangles once it has closed.
document_form::document_form(const DocumentFormMember& kind, QWidget* parent)
    : QWidget(parent), kind_(kind),
      svc_(std::make_unique<DocumentService>(shell::mainDb(), shell::productDb(), kind))
{
    setObjectName(kind.window);
    setWindowTitle(kind.caption);
    setAttribute(Qt::WA_DeleteOnClose); // closing unloads; the next opening loads anew
    buildWindow();
    resize(1024, 700);
    Form_Load();
}

document_form::~document_form()
{
    closing_ = true; // children losing the focus while they go run no handler
    // The child widgets are deleted by QWidget's destructor, after this class's own members are
    // gone. An editingFinished sent by the memo box at that point would reach a half-destroyed
    // form, so the connection is cut while the form is still whole. Kinds without a memo box have
    // nothing to cut.
    if (memotxt) memotxt->disconnect(this);
}

// Searches the main toolbar only; the keys of Toolbar1 and Toolbar2 are not found through it.
QAction* document_form::toolbarButton(const QString& key) const { return shell::toolbarKey(toolbar, key); }

// ---------------------------------------------------------------------------
// Layout

void document_form::buildWindow()
{
    auto* root = new QVBoxLayout(this);
    auto* Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    root->addWidget(Frame1);
    auto* outer = new QVBoxLayout(Frame1);

    auto* Frame3 = new QFrame(Frame1);
    Frame3->setObjectName("Frame3");
    Frame3->setAutoFillBackground(true);
    // The selector matches the object name set above, which keeps the colour off the child
    // widgets; renaming the frame means changing both.
    Frame3->setStyleSheet(QStringLiteral("#Frame3 { background: #a6caf0; }"));
    auto* titleRow = new QHBoxLayout(Frame3);
    labhead = new QLabel(kind_.title, Frame3);
    labhead->setObjectName("labhead");
    labhead->setStyleSheet(QStringLiteral("color: white; font: bold 12pt \"宋体\";"));
    titleRow->addWidget(labhead, 0, Qt::AlignHCenter);
    outer->addWidget(Frame3);

    // Head grid over the filter frame on the left; lines, totals, entry
    // frame and toolbar on the right. The lines are what the window is for:
    // they take the width their columns need, the head list the rest (it
    // scrolls where that is less than its columns need).
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 0);

    auto* headBox = new QGroupBox(kind_.headGridCaption, Frame1);
    heads_ = new shell::RowsModel(captionsOf(kind_.headGrid), formatsOf(kind_.headGrid), this);
    (new QVBoxLayout(headBox))->addWidget(DBGrid1 = shell::makeGridView(kind_.controls.headGrid, heads_, headBox));
    // The head list gets only the width the lines leave over, so this floor keeps it usable beside
    // a wide line grid.
    DBGrid1->setMinimumWidth(200);
    left->addWidget(headBox, 1);

    auto* Frame7 = new QGroupBox(kind_.filterCaption, Frame1);
    Frame7->setObjectName("Frame7");
    auto* filterRow = new QHBoxLayout(Frame7);
    Option3 = new QRadioButton(QStringLiteral("全部"), Frame7);
    Option4 = new QRadioButton(QStringLiteral("记帐"), Frame7);
    Option5 = new QRadioButton(QStringLiteral("未记帐"), Frame7);
    // Form_Load() reaches the three filter buttons through this group, by way of Option3->group(),
    // to clear them together.
    auto* filterGroup = new QButtonGroup(this);
    filterGroup->setObjectName("filterGroup");
    for (auto [b, name] : {std::pair{Option3, "Option3"}, std::pair{Option4, "Option4"}, std::pair{Option5, "Option5"}}) {
        b->setObjectName(name);
        filterGroup->addButton(b);
        filterRow->addWidget(b);
    }
    left->addWidget(Frame7);

    sqlFrame = new sql_frm(kind_, Frame1);
    left->addWidget(sqlFrame);
    // A search result replaces the head list with no head named for selection. The lines are then
    // refreshed by an explicit call, so the line grid does not depend on the head grid reporting a
    // row change.
    connect(sqlFrame, &sql_frm::filtered, this, [this](const std::vector<Head>& heads) {
        showHeads(heads, std::nullopt);
        vShowDocumentLines();
    });
    connect(sqlFrame, &sql_frm::closed, this, &document_form::vRestoreBrowseToolbar);

    auto* lineBox = new QGroupBox(kind_.lineGridCaption, Frame1);
    lines_ = new db::QueryModel(shell::mainDb(), this);
    lines_->setFormatter(shell::cellFormatter(formatsOf(kind_.lineGrid)));
    // Fields, captions and the formatter's formats are all taken from the same lineGrid list,
    // which keeps the columns, their headings and their formats in step. kRowid is passed apart
    // from them and so has no caption.
    lines_->setQuery(fieldsOf(kind_.lineGrid), captionsOf(kind_.lineGrid), QString(), {}, QString(), {kRowid});
    (new QVBoxLayout(lineBox))->addWidget(DBGrid = shell::makeGridView(kind_.controls.lineGrid, lines_, lineBox));
    shell::giveColumnsRoom(DBGrid);
    // A scroll area receives its mouse events on the viewport, so a filter on DBGrid itself would
    // miss them.
    DBGrid->viewport()->installEventFilter(this);
    right->addWidget(lineBox, 1);

    auto* Frame2 = new QFrame(Frame1);
    Frame2->setObjectName("Frame2");
    auto* totalsRow = new QHBoxLayout(Frame2);
    Sumnumlab = new QLabel(Frame2);
    // The object name comes from the descriptor and can differ from the member's name; a lookup by
    // name has to use the descriptor's.
    Sumnumlab->setObjectName(kind_.controls.quantityTotal);
    SumMonenyLab = new QLabel(Frame2);
    SumMonenyLab->setObjectName(kind_.controls.moneyTotal);
    totalsRow->addWidget(new QLabel(QStringLiteral("数量总计:"), Frame2));
    totalsRow->addWidget(Sumnumlab);
    totalsRow->addStretch();
    totalsRow->addWidget(new QLabel(QStringLiteral("金额总计:"), Frame2));
    totalsRow->addWidget(SumMonenyLab);
    right->addWidget(Frame2);

    // The main toolbar is created further down, so nothing that runs while the entry frame is
    // being built may rely on toolbarButton().
    right->addWidget(buildEntryFrame());

    QList<shell::ToolKey> keys;
    for (const auto& k : kToolbar) {
        // The query key alone takes its caption from the descriptor, and shows the same text as
        // its tooltip; the other keys use the texts in kToolbar.
        const bool sql = qstrcmp(k.key, "sql") == 0;
        const QString caption = sql ? kind_.queryKeyCaption : QString::fromUtf8(k.caption);
        // toolbar_ButtonClick: the key chooses the operation.
        keys.push_back({QString::fromLatin1(k.key), caption, sql ? caption : QString::fromUtf8(k.tooltip),
                        [this, op = k.operation] { (this->*op)(); }});
    }
    toolbar = shell::keyedToolbar(QStringLiteral("toolbar"), keys, Frame1);
    // Across the whole window: beside the head grid its keys would not all fit.
    outer->addWidget(toolbar);

    // The connection belongs to the selection model, which a view replaces when it is given
    // another model. The grids must therefore keep their models and change only the contents, or
    // row changes would go unheard. While filling_ is set, row moves made by the code itself do
    // not run the handler.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!filling_) vHeadGridRowChanged();
    });
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!filling_) vLineGridRowChanged();
    });
    connect(DBGrid, &QTableView::doubleClicked, this, [this] { vLoadLineForEdit(); });
    // Uses clicked, not toggled: only the user's click filters the heads, while checking or
    // clearing a button in code leaves the list alone.
    connect(Option3, &QRadioButton::clicked, this, [this] { filterHeads(HeadFilter::All); });
    connect(Option4, &QRadioButton::clicked, this, [this] { filterHeads(HeadFilter::Posted); });
    connect(Option5, &QRadioButton::clicked, this, [this] { filterHeads(HeadFilter::Unposted); });
}

QWidget* document_form::buildEntryFrame()
{
    // Lays out a three-column grid: the delete key above the import button, the head fields and
    // the choice of entry mode side by side in rows 0 and 1, and the line entry boxes across row
    // 2. The frame starts as a child of the window and moves under Frame1 when buildWindow() adds
    // it to the layout there.
    auto* Frame4 = new QFrame(this);
    Frame4->setObjectName("Frame4");
    Frame4->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(Frame4);

    Toolbar1 = shell::keyedToolbar(QStringLiteral("Toolbar1"), {{"del", "删行", {}, [this] { vDelColData(); }}}, Frame4);
    grid->addWidget(Toolbar1, 0, 0);

    pandian = new QPushButton(kind_.import.buttonCaption, Frame4);
    pandian->setObjectName(kind_.import.button);
    pandian->setToolTip(QStringLiteral("导入盘点器数据"));
    grid->addWidget(pandian, 1, 0);
    connect(pandian, &QPushButton::clicked, this, &document_form::pandian_Click);

    // Head fields: serial number, date, party.
    auto* Frame6 = new QFrame(Frame4);
    Frame6->setObjectName("Frame6");
    auto* head = new QGridLayout(Frame6);
    // The number goes into the object name and is not the position in Label1. The party caption is
    // named Label1_3 but sits at Label1[2], the index used below; the date caption is Label1_1 in
    // both counts.
    const std::pair<int, QString> captions[] = {{0, kind_.labels.serial}, {1, kind_.labels.date}, {3, kind_.party.label}};
    for (const auto& [index, caption] : captions) {
        auto* l = new QLabel(caption, Frame6);
        l->setObjectName(QStringLiteral("Label1_%1").arg(index));
        Label1 << l;
    }
    notxt = new QLabel(Frame6);
    notxt->setObjectName("notxt");
    Text1 = new QLineEdit(Frame6);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    datetxt = shell::datePicker(kind_.controls.date, Frame6); // beside Text1, which shows the date
    Combo_id = newPartyBox(kind_.controls.partyCombo, Frame6);
    head->addWidget(Label1[0], 0, 0);
    head->addWidget(notxt, 0, 1, 1, 2);
    head->addWidget(Label1[1], 1, 0);
    head->addWidget(Text1, 1, 1);
    head->addWidget(datetxt, 1, 2);
    head->addWidget(Label1[2], 2, 0);
    head->addWidget(Combo_id, 2, 1, 1, 2);
    // A kind without a party shows no party box.
    Label1[2]->setVisible(kind_.party.present());
    Combo_id->setVisible(kind_.party.present());
    // The first party box is made for every kind and merely hidden when unused; this second one is
    // made only where the kind has a second party, so other code must check for it before use. It
    // takes row 4 because row 3 belongs to the memo.
    if (kind_.party1.present()) {
        auto* l = new QLabel(kind_.party1.label, Frame6);
        l->setObjectName(QStringLiteral("Label1_4"));
        Label1 << l;
        Combo_id1 = newPartyBox(kind_.controls.party1Combo, Frame6);
        head->addWidget(l, 4, 0);
        head->addWidget(Combo_id1, 4, 1, 1, 2);
    }
    if (kind_.memoBox) {
        auto* Label3 = new QLabel(QStringLiteral("备注"), Frame6);
        Label3->setObjectName("Label3");
        // The position of this label in Label1 varies: 3 for a kind with one party, 4 where the
        // second party's caption was added before it.
        Label1 << Label3;
        memotxt = new QLineEdit(Frame6);
        memotxt->setObjectName("memotxt");
        head->addWidget(Label3, 3, 0);
        head->addWidget(memotxt, 3, 1, 1, 2);
        // Despite the handler's name, it runs when Enter is pressed or the box loses the focus,
        // not at each keystroke.
        connect(memotxt, &QLineEdit::editingFinished, this, &document_form::memotxt_Change);
    }
    grid->addWidget(Frame6, 0, 1, 2, 1);

    add_frame = new QFrame(Frame4);
    add_frame->setObjectName("add_frame");
    auto* choice = new QVBoxLayout(add_frame);
    Label6 = new QLabel(QStringLiteral("数据输入："), add_frame);
    Label6->setObjectName("Label6");
    Option1 = new QRadioButton(QStringLiteral("手工输入"), add_frame);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton(QStringLiteral("盘点器输入"), add_frame);
    Option2->setObjectName("Option2");
    auto* entryGroup = new QButtonGroup(this);
    entryGroup->setObjectName("entryGroup");
    entryGroup->addButton(Option1);
    entryGroup->addButton(Option2);
    choice->addWidget(Label6);
    choice->addWidget(Option1);
    choice->addWidget(Option2);
    grid->addWidget(add_frame, 0, 2, 2, 1);
    // toggled fires when a button is cleared as well as when it is checked, and also when code
    // does it. Switching from Option1 to Option2 thus runs both handlers, so a call alone does not
    // tell that the button is now checked.
    connect(Option1, &QRadioButton::toggled, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::toggled, this, [this] { Option2_Click(); });

    auto* Frame5 = new QFrame(Frame4);
    Frame5->setObjectName("Frame5");
    auto* boxes = new QGridLayout(Frame5);
    barcodetxt = new QLineEdit(Frame5);
    barcodetxt->setObjectName("barcodetxt");
    shell::readFullWidthDigits(barcodetxt);
    pricetxt = new shell::PriceBox(7, Frame5);
    pricetxt->setObjectName("pricetxt");
    if (kind_.quantityTakesPoint) amounttxt = new shell::PriceBox(5, Frame5);
    else amounttxt = new shell::QuantityBox(5, Frame5);
    amounttxt->setObjectName("amounttxt");
    // The price box holds the charged price (现价) where the list price (原价)
    // stands before it: 条码, 原价, 现价, 扣率, 数量 from left to right.
    const bool listBeside = kind_.priceLab.shown;
    // Holds the caption and box pairs from left to right; optional boxes are appended at their
    // place and the loop below numbers the columns. With list price and discount but no line memo,
    // the five boxes take columns 0 to 4, the "*" key column 5 and Toolbar2 column 6.
    QList<std::pair<QString, QWidget*>> entryBoxes{{QStringLiteral("条码"), barcodetxt}};
    if (listBeside) {
        PriceLab = new QLabel(kind_.priceLab.cleared, Frame5);
        PriceLab->setObjectName("PriceLab");
        entryBoxes.append({QStringLiteral("原价"), PriceLab});
    }
    entryBoxes.append({listBeside ? QStringLiteral("现价") : kind_.labels.price, pricetxt});
    if (kind_.lineDiscount()) {
        // A member whose discount box filters no key takes any text; it reads as a number.
        discounttxt = kind_.discountKeysFiltered ? new shell::PriceBox(6, Frame5) : new QLineEdit(Frame5);
        if (!kind_.discountKeysFiltered) shell::readFullWidthDigits(discounttxt);
        discounttxt->setObjectName("discounttxt");
        entryBoxes.append({QStringLiteral("扣率"), discounttxt});
    }
    entryBoxes.append({QStringLiteral("数量"), amounttxt});
    if (kind_.lineMemo) {
        lineMemotxt = new QLineEdit(Frame5);
        lineMemotxt->setObjectName("memotxt");
        entryBoxes.append({QStringLiteral("备注"), lineMemotxt});
    }
    int col = 0;
    for (const auto& [caption, box] : entryBoxes) {
        // Each caption is shown and enabled with the other entry captions.
        auto* l = new QLabel(caption, Frame5);
        // Derived from the box's name, so the price box's caption is pricetxt_caption. The box
        // must therefore have been named before this loop.
        l->setObjectName(box->objectName() + QStringLiteral("_caption"));
        entryLabels << l;
        if (box == lineMemotxt) lineMemoLabel = l;
        boxes->addWidget(l, 0, col);
        boxes->addWidget(box, 1, col++);
        // The filter lets the form see the keys and focus changes of an input box before the box
        // handles them. PriceLab only displays a figure and takes no input.
        if (box != PriceLab) box->installEventFilter(this);
    }
    addbarcodecmd = new QPushButton(QStringLiteral("*"), Frame5);
    addbarcodecmd->setObjectName("addbarcodecmd");
    addbarcodecmd->setFixedWidth(28);
    boxes->addWidget(addbarcodecmd, 1, col++);
    connect(addbarcodecmd, &QPushButton::clicked, this, &document_form::addbarcodecmd_Click);
    amountlab = new QLabel(Frame5);
    amountlab->setObjectName(kind_.controls.stockLabel);
    amountlab1 = new QLabel(Frame5);
    amountlab1->setObjectName(kind_.controls.unpostedLabel);
    boxes->addWidget(amountlab, 2, 0, 1, 2);
    boxes->addWidget(amountlab1, 2, 2, 1, 2);
    Toolbar2 = shell::keyedToolbar(
        QStringLiteral("Toolbar2"),
        {{"ok", "确定", {}, [this] { vAddDocumentLine(); }}, {"exit", "返回", {}, [this] { vLeaveEntryMode(); }}}, Frame5);
    // The entry boxes give way, not the keys: no key goes into an overflow "»".
    Toolbar2->setMinimumWidth(Toolbar2->sizeHint().width());
    boxes->addWidget(Toolbar2, 1, col);
    grid->addWidget(Frame5, 2, 0, 1, 3);

    // dateChanged also fires when code sets a different date, not just when the user picks one.
    // Connecting it last keeps dates set during construction from reaching the handler.
    connect(datetxt, &QDateEdit::dateChanged, this, [this] { datetxt_Change(); });
    return Frame4;
}

// ---------------------------------------------------------------------------
// Loading, activation

void document_form::Form_Load()
{
    // The window opens in browse mode with all heads listed. Only a kind with opensOnFirstHead
    // starts on row 0, and only if the list has a row to select.
    vClearEntryBoxes();
    vFillPartyCombo();
    loadHeads(HeadFilter::All, std::nullopt);
    if (kind_.opensOnFirstHead && heads_->rowCount() > 0) {
        // The guard lasts to the end of this block and keeps setCurrentRow() from running
        // vHeadGridRowChanged(); the lines are shown once, by the last call of this method.
        const Filling filling(filling_);
        shell::setCurrentRow(DBGrid1, 0);
    }
    vSetupSegmentColumns();
    applyMode(Mode::Browse);
    // No filter button is marked at the start, although all heads are listed. Clearing them here
    // reloads nothing, since the filters listen to clicked.
    uncheckAll(Option3->group());
    // The grid reports no first row by itself: show the current document.
    vShowDocumentLines();
}

// Activation can come many times, and soon after Form_Load() has already set the captions, so
// vSetupSegmentColumns() must bear being repeated.
bool document_form::event(QEvent* e)
{
    // Form_Activate: a structure changed in the settings window shows in the
    // column captions when the user comes back.
    if (e->type() == QEvent::WindowActivate) vSetupSegmentColumns();
    // The event is only observed: QWidget handles it in every case, and dropping this call would
    // stop the window's normal event processing.
    return QWidget::event(e);
}

} // namespace documents
