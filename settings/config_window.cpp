/*
 * Builds the settings window and runs its barcode structure tab, leaving the users page and the
 * code tables to their own widgets. Choosing or removing a segment goes through
 * vSetSegmentEnabled, which keeps inUse_, the row's boxes, the label colour and the segment's tab
 * in step. Check, save and drawing work on the snapshot from currentFields, and a broken rule
 * comes back as a Refusal that refuse shows. Loaded settings are read from module1() after
 * vLoadBarcodeStructure. Fixed offsets tie the arrays together: custom rows are 6 to 8, and code
 * table k sits on tab k + 2. checking_ keeps the focus-out checks quiet while a message is up.
 */
#include "settings/config_window.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/msgbox/msgbox.h"
#include "settings/code_table_tab.h"
#include "settings/users_page.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "shell/rowdelete.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace settings {

namespace {
// Twips to pixels at 96 dots per inch: the layout's geometry is given in twips.
constexpr int px(int twips) { return twips / 15; }
constexpr int kTitleHeight = 12; // the frame's caption sits above the twips geometry

const QColor kNeutralBar(0, 0, 0); // the system's menu-text colour
// These texts double as keys: the lists hand them to vSetSegmentEnabled, which finds the row
// through segmentIndex. A text that is not found there would still move to List2 but enable
// nothing.
const char* const kFixedNames[] = {"色号", "尺码", "款式", "领", "季节", "年份"};

bool isEnterKey(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Digits, Backspace, Enter and Esc pass; every other typed character
// (Ctrl+C, Ctrl+V and Ctrl+X included) is dropped before it reaches the box.
// Keys that type no character pass: the arrows, Delete, and Ctrl+A, which
// only selects.
bool dropsTypedCharacter(const QKeyEvent* k)
{
    // Control combinations carry a control character as text, so Ctrl+C arrives as character 3 and
    // falls through to the final return. Only the first character is looked at.
    const QString t = k->text();
    if (t.isEmpty()) return false;
    const ushort u = t.at(0).unicode();
    if (u >= '0' && u <= '9') return false;
    if (u == 8 || u == 13 || u == 27) return false;
    // Delete can arrive with character 127 as its text on some platforms, so an empty text alone
    // would not let it pass.
    if (u == 127 || k->matches(QKeySequence::SelectAll)) return false;
    return true;
}

void setRowLabelColour(QLabel* label, bool inUse)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, inUse ? QColor(0, 0, 255) : QColor(0, 0, 0));
    label->setPalette(p);
}

// Paints through the Window role, which shows only because buildLayoutFrame turns on
// autoFillBackground for the bars.
void setBarColour(QLabel* bar, const QColor& c)
{
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, c);
    bar->setPalette(p);
}
} // namespace

UpDown::UpDown(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("up"));
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("down"));
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFixedSize(16, 11);
        // Without a focus of their own the arrows leave the cursor in the box, so clicking one
        // does not set off the box's focus-out check.
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(up_);
    v->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &UpDown::up);
    connect(down_, &QToolButton::clicked, this, &UpDown::down);
}

config::config(QWidget* parent) : config(shell::mainDb(), parent) {}

// The order matters: the code-table tabs must exist before vResetStructureFields, because setting
// the custom names runs nameChanged, which writes to SSTab1_ and codeTabs_.
config::config(db::Database& main, QWidget* parent) : QWidget(parent), db_(main)
{
    setObjectName(QStringLiteral("config"));
    setWindowTitle(QStringLiteral("系统参数设置"));
    // Closing destroys the window, so it must be created with new, and a pointer to it must not be
    // used after close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 660);

    SSTab1_ = new QTabWidget(this);
    SSTab1_->setObjectName(QStringLiteral("SSTab1"));
    SSTab1_->addTab(buildStructureTab(), QStringLiteral("条码设置"));
    usersPage_ = new UsersPage(db_, SSTab1_);
    SSTab1_->addTab(usersPage_, QStringLiteral("用户设置"));
    connect(usersPage_, &UsersPage::closeRequested, this, &QWidget::close);
    const auto& members = codeTableMembers();
    // codeTabs_ has nine slots, so codeTableMembers() must not return more than nine. The tabs are
    // added in member order after the two fixed ones, which gives member 0 tab 2 and member 8 tab
    // 10.
    for (int k = 0; k < int(members.size()); ++k) {
        codeTabs_[k] = new CodeTableTab(db_, members[k], SSTab1_);
        SSTab1_->addTab(codeTabs_[k], members[k].tabCaption);
        connect(codeTabs_[k], &CodeTableTab::closeRequested, this, &QWidget::close);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1_);

    // The load.
    vResetStructureFields();
    // Must come before the next lines, which read module1(). The boxes stay at 0 here; only the
    // look key copies the loaded values into them.
    vLoadBarcodeStructure(db_);
    // Relies on the save key being the first action in buildStructureTab's list; a key put before
    // it would get this caption instead.
    Toolbar1_->actions().at(0)->setText(module1().gBarcodeLen != 0 ? QStringLiteral("保存") : QStringLiteral("增加"));
    // Code tables start locked, and vSetSegmentEnabled opens a tab when its segment is chosen.
    for (int t = 2; t <= 10; ++t) SSTab1_->setTabEnabled(t, false);
    Toolbar1_->setEnabled(module1().gRightBarcode);
    usersPage_->toolbar()->setEnabled(module1().gRightUser);
    vClearBarcodeLayout();
    // Connected last, so that tab changes during building and locking do not move the focus.
    connect(SSTab1_, &QTabWidget::currentChanged, this, &config::tabChosen);
}

// ---------------------------------------------------------------------------
// Building the structure tab

QWidget* config::buildStructureTab()
{
    // Created without a parent; addTab in the constructor hands it to the tab control, which then
    // owns it.
    auto* tab = new QWidget;
    auto* top = new QHBoxLayout;
    top->addWidget(buildLists(tab));
    top->addWidget(buildFields(tab), 1);

    Toolbar1_ = shell::keyedToolbar(QStringLiteral("Toolbar1"),
                                    {{"save", "保存", "保存条码设置期情况"},
                                     {"look", "查看", "查看保存后的条码设置情况"},
                                     {"display", "显示", "在条码显示区形象化显示本次条码的设置情况"},
                                     {"cancel", "返回", "返回"}},
                                    tab, [this](const QString& key) { toolbar1ButtonClick(key); });

    auto* v = new QVBoxLayout(tab);
    v->addLayout(top, 1);
    v->addWidget(buildLayoutFrame(tab));
    v->addWidget(Toolbar1_);
    return tab;
}

QGroupBox* config::buildLists(QWidget* parent)
{
    auto* frame = new QGroupBox(QStringLiteral("选择条码需要定义的选项"), parent);
    frame->setObjectName(QStringLiteral("Frame1"));
    List1_ = new QListWidget(frame);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setToolTip(QStringLiteral("源选项"));
    List2_ = new QListWidget(frame);
    List2_->setObjectName(QStringLiteral("List2"));
    List2_->setToolTip(QStringLiteral("目标选项"));
    for (const char* n : kFixedNames) List1_->addItem(QString::fromUtf8(n));
    bInTargetList_ = 0;
    // Mouse events of an item view go to its viewport, so a filter on the list itself would miss
    // the right click.
    List1_->viewport()->installEventFilter(this);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    // Rows are in display order from top to bottom, each tying an object name and caption to the
    // member function its click runs.
    const struct {
        const char* name;
        const char* caption;
        void (config::*slot)();
    } cmds[] = {{"Command3", ">>", &config::chooseAll},
                {"Command1", ">", &config::chooseSelected},
                {"Command2", "<", &config::removeSelected},
                {"Command4", "<<", &config::removeAll}};
    for (const auto& c : cmds) {
        auto* b = new QPushButton(QString::fromLatin1(c.caption), frame);
        b->setObjectName(QString::fromLatin1(c.name));
        b->setFixedWidth(40);
        connect(b, &QPushButton::clicked, this, c.slot);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    // The signal passes the clicked item, but the slot takes no argument and works on the list's
    // current selected item, as the button does.
    connect(List1_, &QListWidget::itemDoubleClicked, this, &config::chooseSelected);
    connect(List2_, &QListWidget::itemDoubleClicked, this, &config::removeSelected);

    auto* h = new QHBoxLayout(frame);
    h->addWidget(List1_);
    h->addLayout(buttons);
    h->addWidget(List2_);
    frame->setFixedWidth(300);
    return frame;
}

QLineEdit* config::digitBox(const QString& name, QWidget* parent)
{
    // Pasted or input-method text obeys the digit rule of the keys.
    auto* box = new shell::DigitsBox(0, parent);
    // The object name is also the address focusBox uses to find the box named in a Refusal.
    box->setObjectName(name);
    box->setFixedWidth(60);
    // The window's eventFilter does the Enter navigation and key dropping for the box, so a digit
    // box made without it would lose both.
    box->installEventFilter(this);
    return box;
}

QGroupBox* config::buildFields(QWidget* parent)
{
    auto* frame = new QGroupBox(QStringLiteral("条码定义"), parent);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* g = new QGridLayout(frame);

    barcodetxt_ = digitBox(QStringLiteral("barcodetxt"), frame);
    auto* barcodeUD = new UpDown(QStringLiteral("barcodeUD"), frame);
    connect(barcodeUD, &UpDown::up, this, [this] { spin(barcodetxt_, +1); });
    connect(barcodeUD, &UpDown::down, this, [this] { spin(barcodetxt_, -1); });
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("条码长度"), frame));
    totalRow->addWidget(barcodetxt_);
    totalRow->addWidget(barcodeUD);
    totalRow->addStretch();
    g->addLayout(totalRow, 0, 0, 1, 9);

    const char* heads[] = {"选项", "起始位置", "长度"};
    for (int c = 0; c < 3; ++c) {
        // Heading c goes to column 0, 1 or 3, because each box is followed by its arrows. The
        // right block repeats this from column 5, giving 5, 6 and 8, with the custom names in
        // column 10.
        g->addWidget(new QLabel(QString::fromUtf8(heads[c]), frame), 1, c == 0 ? 0 : c * 2 - 1);
        g->addWidget(new QLabel(QString::fromUtf8(heads[c]), frame), 1, 5 + (c == 0 ? 0 : c * 2 - 1));
    }
    g->addWidget(new QLabel(QStringLiteral("名称"), frame), 1, 10);

    const auto& all = segments();
    for (int i = 0; i < kSegmentCount; ++i) {
        const SegmentDescriptor& d = all[i];
        SegmentRow& r = rows_[i];
        r.label = new QLabel(d.isCustom() ? d.listName : d.listName, frame);
        r.label->setObjectName(d.rowLabel);
        r.start = digitBox(d.startBox, frame);
        r.length = digitBox(d.lenBox, frame);
        r.startUD = new UpDown(d.startUD, frame);
        r.lengthUD = new UpDown(d.lenUD, frame);
        // The lambdas capture these pointers by value; r is a local reference and must not be
        // captured by reference, since the clicks come long after the loop.
        QLineEdit* start = r.start;
        QLineEdit* length = r.length;
        connect(r.startUD, &UpDown::up, this, [this, start] { spin(start, +1); });
        connect(r.startUD, &UpDown::down, this, [this, start] { spin(start, -1); });
        connect(r.lengthUD, &UpDown::up, this, [this, length] { spin(length, +1); });
        connect(r.lengthUD, &UpDown::down, this, [this, length] { spin(length, -1); });
        // Fixed segments fill the left block by index and custom ones the right block by
        // customIndex, both from grid row 2. Segment 4 lands in row 6, and custom 1 in row 3
        // beside segment 1.
        const int row = 2 + (d.isCustom() ? d.customIndex : i);
        const int col = d.isCustom() ? 5 : 0;
        g->addWidget(r.label, row, col);
        g->addWidget(r.start, row, col + 1);
        g->addWidget(r.startUD, row, col + 2);
        g->addWidget(r.length, row, col + 3);
        g->addWidget(r.lengthUD, row, col + 4);
        if (d.isCustom()) {
            r.name = new QLineEdit(frame);
            r.name->setObjectName(d.nameBox);
            r.name->installEventFilter(this);
            g->addWidget(r.name, row, 10);
            const int ci = d.customIndex;
            // Fires on each edit, including setText from code, so the tab caption follows the
            // typing before checkName has judged the name.
            connect(r.name, &QLineEdit::textChanged, this, [this, ci] { nameChanged(ci); });
        }
    }
    // Row 8 lies below the last segment row and takes the spare height, so the rows stay together
    // at the top.
    g->setRowStretch(8, 1);
    g->setColumnStretch(10, 1);

    // Tab order: the total, the left block row by row, then the right block.
    QWidget* prev = barcodetxt_;
    for (int i = 0; i < kSegmentCount; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(rows_[i].start), static_cast<QWidget*>(rows_[i].length),
                           static_cast<QWidget*>(rows_[i].name)}) {
            // Fixed rows have no name box; skipping the null also keeps prev valid for the next
            // link.
            if (!w) continue;
            setTabOrder(prev, w);
            prev = w;
        }
    }
    return frame;
}

QGroupBox* config::buildLayoutFrame(QWidget* parent)
{
    auto* frame = new QGroupBox(QStringLiteral("条码显示区"), parent);
    frame->setObjectName(QStringLiteral("Frame_tiaoma"));
    frame->setMinimumHeight(px(1600) + kTitleHeight);
    const auto& all = segments();
    for (int i = 0; i < kMaxPositions; ++i) {
        // Positions are placed by hand, 315 twips apart, with no layout manager. For i = 3 this is
        // 525 + 945 = 1470 twips, or 98 pixels.
        const int left = px(525 + 315 * i);
        auto* number = new QLabel(QString::number(i + 1), frame);
        number->setObjectName(QStringLiteral("lblTiaoma0_%1").arg(i));
        number->adjustSize();
        // Centres the number over its bar, which needs the final width, hence adjustSize first.
        number->move(left + px(75) / 2 - number->width() / 2, kTitleHeight + px(225) - 4);
        auto* bar = new QLabel(frame);
        bar->setObjectName(QStringLiteral("lblTiaoma1_%1").arg(i));
        bar->setAutoFillBackground(true);
        bar->setGeometry(left, kTitleHeight + px(450), px(75), px(690));
        setBarColour(bar, kNeutralBar);
        bars_[i] = bar;
        // Every segment gets a hidden marker at every position up front, so drawing only has to
        // pick, caption and show one instead of creating widgets.
        for (int s = 0; s < kSegmentCount; ++s) {
            auto* marker = new QLabel(all[s].markerCaption, frame);
            marker->setObjectName(QStringLiteral("%1_%2").arg(all[s].markerRow).arg(i));
            marker->move(left, kTitleHeight + px(1200));
            marker->adjustSize();
            marker->hide();
            markers_[s][i] = marker;
        }
    }
    return frame;
}

// ---------------------------------------------------------------------------
// Segment choice, names, boxes

void config::vResetStructureFields()
{
    // Puts the tab into its empty state: all values 0 and no segment in use. Only the total stays
    // editable, since the other boxes wait for their segment to be chosen.
    barcodetxt_->setText(QStringLiteral("0"));
    barcodetxt_->setEnabled(true);
    for (int i = 0; i < kSegmentCount; ++i) {
        SegmentRow& r = rows_[i];
        inUse_[i] = false;
        for (QLineEdit* box : {r.start, r.length}) {
            box->setText(QStringLiteral("0"));
            box->setEnabled(false);
        }
        r.startUD->setEnabled(false);
        r.lengthUD->setEnabled(false);
        if (r.name) {
            r.name->setText(segments()[i].listName); // runs the name change: tabs and labels follow
            r.name->setEnabled(false);
        }
    }
}

void config::vSetSegmentEnabled(const QString& name, bool enabled)
{
    // Looks the segment up by its list name, never by the name typed for a custom one. An unknown
    // name changes nothing. The box values survive switching off, so choosing the segment again
    // brings them back.
    const int i = segmentIndex(name);
    if (i < 0) return;
    SegmentRow& r = rows_[i];
    inUse_[i] = enabled;
    if (r.name) r.name->setEnabled(enabled);
    r.start->setEnabled(enabled);
    r.length->setEnabled(enabled);
    r.startUD->setEnabled(enabled);
    r.lengthUD->setEnabled(enabled);
    SSTab1_->setTabEnabled(segments()[i].tab, enabled);
    setRowLabelColour(r.label, enabled);
}

void config::vCheckInTargetList(const QString& name)
{
    // Only ever sets the flag and never clears it; chooseSelected puts it back to 0 after a
    // refusal. An empty name counts as already present, which stops a blank line from being added.
    if (name.isEmpty()) {
        bInTargetList_ = 1; // nothing selected: nothing to choose
        return;
    }
    for (int k = 0; k < List2_->count(); ++k)
        if (List2_->item(k)->text().trimmed() == name) bInTargetList_ = 1;
}

void config::chooseSelected()
{
    // An item can be current without being selected, so both are tested. Choosing 尺码 twice adds it
    // once: the second time the flag comes back 1, is reset, and List2 stays as it is.
    const QListWidgetItem* item = List1_->currentItem();
    const QString s = item && item->isSelected() ? item->text() : QString();
    vCheckInTargetList(s);
    if (bInTargetList_ == 0) {
        List2_->addItem(s);
        vSetSegmentEnabled(s, true);
    } else {
        bInTargetList_ = 0;
    }
}

void config::chooseAll()
{
    // Clearing first avoids duplicates of segments already chosen. Their rows are simply enabled
    // again and keep their values.
    List2_->clear();
    for (int k = 0; k < List1_->count(); ++k) {
        const QString s = List1_->item(k)->text();
        List2_->addItem(s);
        vSetSegmentEnabled(s, true);
    }
}

void config::removeSelected()
{
    QListWidgetItem* item = List2_->currentItem();
    if (!item || !item->isSelected()) return;
    // The text is copied before the item is deleted, as it is still needed to switch the row off.
    // takeItem gives up ownership, so the delete belongs here.
    const QString s = item->text();
    delete List2_->takeItem(List2_->row(item));
    vSetSegmentEnabled(s, false);
}

void config::removeAll()
{
    // Takes the first item until none is left, so the shrinking list never upsets an index.
    while (List2_->count() > 0) {
        const QString s = List2_->item(0)->text();
        delete List2_->takeItem(0);
        vSetSegmentEnabled(s, false);
    }
}

void config::nameChanged(int i)
{
    // i is the custom index from 0 to 2. For i = 1 the name comes from row 7 and goes to tab 9 and
    // to codeTabs_[7], the editor on that tab.
    const QString n = rows_[6 + i].name->text();
    SSTab1_->setTabText(8 + i, n);
    codeTabs_[6 + i]->setCustomName(n);
}

void config::checkName(int i)
{
    QLineEdit* box = rows_[6 + i].name;
    const QString t = box->text().trimmed();
    // Set before any message, because the message box takes the focus from the name box and would
    // otherwise queue this same check again.
    checking_ = true;
    if (t.isEmpty()) {
        msgbox::info(QStringLiteral("自定义名字不能为空！"), msgbox::Icon::None);
        box->setFocus();
        checking_ = false;
        return;
    }
    // Compares with the six fixed rows only, and only while they are in use, so the name of an
    // unchosen fixed segment may be taken. The clashing text is selected for retyping.
    for (int k = 0; k < 6; ++k) {
        const QString caption = rows_[k].label->text().trimmed();
        if (inUse_[k] && caption == t) {
            msgbox::info(QStringLiteral("名字与 '") + caption + QStringLiteral("' 重复，请重新命名！"),
                         msgbox::Icon::None);
            box->setFocus();
            box->setSelection(0, int(t.size()));
            break;
        }
    }
    checking_ = false;
}

void config::checkTotalLength()
{
    // A total equal to kMaxPositions passes. The focus returns to the box with its text selected,
    // so typing replaces the refused number.
    if (numVal(barcodetxt_->text()) <= kMaxPositions) return;
    checking_ = true;
    msgbox::info(QStringLiteral("条码长度不能大于21 ！"), msgbox::Icon::None);
    barcodetxt_->setFocus();
    barcodetxt_->selectAll();
    checking_ = false;
}

void config::spin(QLineEdit* box, int step)
{
    // Rounds down before stepping and stops at 0, so the down arrow on 0 leaves 0. There is no
    // upper stop here; the total's limit is applied by checkTotalLength when the focus leaves.
    double v = std::floor(numVal(box->text())) + step;
    if (v < 0) v = 0;
    box->setText(QString::number(v, 'f', 0));
}

bool config::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The main window's menu pop, whose items work on List1 and List2.
        if (me->button() == Qt::RightButton) shell::vPopupMenu(QStringLiteral("pop"));
        // Returning false lets the list handle the release as usual.
        return false;
    }
    // The checks are queued with a zero timer so that the focus change finishes before a message
    // opens and the focus is pulled back. Passing this as context drops a queued check if the
    // window is destroyed first.
    if (event->type() == QEvent::FocusOut && !checking_) {
        if (watched == barcodetxt_) QTimer::singleShot(0, this, &config::checkTotalLength);
        for (int i = 0; i < 3; ++i)
            if (watched == rows_[6 + i].name) QTimer::singleShot(0, this, [this, i] { checkName(i); });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    for (int i = 0; i < 3; ++i)
        if (watched == rows_[6 + i].name && isEnterKey(key)) {
            // Enter checks the name at once and is consumed; an accepted name leaves the focus
            // where it is.
            checkName(i);
            return true;
        }
    if (watched == barcodetxt_) {
        // Returning true swallows the key. This must precede the Enter test, which still works
        // because Enter is among the characters let through.
        if (dropsTypedCharacter(key)) return true;
        if (isEnterKey(key)) {
            // Disabled boxes cannot take the focus, so Enter goes to the first segment in use, in
            // row order. With none in use the key is consumed and the focus stays.
            for (const SegmentRow& r : rows_)
                if (r.start->isEnabled()) {
                    r.start->setFocus();
                    break;
                }
            return true;
        }
        return false;
    }
    for (int i = 0; i < kSegmentCount; ++i) {
        const SegmentRow& r = rows_[i];
        if (watched != r.start && watched != r.length) continue;
        if (dropsTypedCharacter(key)) return true;
        if (isEnterKey(key)) {
            // Enter moves from start to length, then to the name in a custom row. In a fixed row
            // it stays on the length box.
            if (watched == r.start) r.length->setFocus();
            else if (r.name) r.name->setFocus();
            return true;
        }
        return false;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Structure: check, save, look, layout

StructureFields config::currentFields() const
{
    // Hands over the texts unconverted, for every row whether in use or not; inUse tells the rules
    // which rows count. Fixed rows leave the name at its default.
    StructureFields f;
    f.total = barcodetxt_->text();
    for (int i = 0; i < kSegmentCount; ++i) {
        f.seg[i].inUse = inUse_[i];
        f.seg[i].start = rows_[i].start->text();
        f.seg[i].length = rows_[i].length->text();
        if (rows_[i].name) f.seg[i].name = rows_[i].name->text();
    }
    return f;
}

void config::focusBox(const QString& objectName)
{
    // An empty name means the refusal points at no box, and an unmatched one is ignored, so the
    // focus then stays where it is.
    if (objectName.isEmpty()) return;
    if (auto* box = findChild<QLineEdit*>(objectName)) {
        box->setFocus();
        box->selectAll();
    }
}

void config::refuse(const Refusal& r)
{
    checking_ = true; // the box that loses the focus to the message must not check itself
    msgbox::info(r.message, msgbox::Icon::None);
    // Moves the focus while checking_ is still set, because this move can also take it out of a
    // box that checks itself.
    focusBox(r.focusBox);
    checking_ = false;
}

void config::vCheckBarcodeStructure()
{
    // The answer is left in bStructureValid_ for the callers to read; it turns true only when no
    // rule objects. The user sees one refusal at a time.
    bStructureValid_ = false;
    if (const auto r = checkBarcodeStructure(currentFields())) {
        refuse(*r);
        return;
    }
    bStructureValid_ = true;
}

void config::vSaveBarcodeStructure()
{
    bStructureValid_ = false;
    // Two gates precede the question: the structure rules, then the segment bounds.
    // bStructureValid_ reflects only the first, so it can be true although the bounds were refused
    // and nothing was saved.
    vCheckBarcodeStructure();
    if (!bStructureValid_) return;
    // The same snapshot is checked and saved, so what reaches the database is what passed
    // checkSegmentBounds.
    const StructureFields f = currentFields();
    if (const auto r = checkSegmentBounds(f)) {
        refuse(*r);
        return;
    }
    if (!msgbox::ask(QStringLiteral("确定要保存当前条码设置吗?"))) return;
    try {
        saveBarcodeStructure(db_, f);
    } catch (const db::DbError& e) {
        db::showFailure(QStringLiteral("条码设置没有保存。"), e);
    }
}

void config::vShowBarcodeStructure()
{
    // Tests the length already held in module1(), before the reload, so with 0 the database is not
    // read at all.
    if (module1().gBarcodeLen == 0) {
        msgbox::info(QStringLiteral("条码没有设置！"), msgbox::Icon::None);
        return;
    }
    vLoadBarcodeStructure(db_);
    const Module1& m = module1();
    barcodetxt_->setText(QString::number(m.gBarcodeLen));
    // Collar first, then the others in the segment order.
    static const int order[] = {3, 0, 1, 2, 4, 5, 6, 7, 8};
    for (int i : order) {
        const LoadedSegment s = loadedSegment(m, i);
        // A start of 0 marks a segment that is not part of the loaded structure; its row is left
        // as it stands.
        if (s.start == 0) continue;
        vSetSegmentEnabled(segments()[i].listName, true);
        rows_[i].start->setText(QString::number(s.start));
        rows_[i].length->setText(QString::number(s.length));
        if (rows_[i].name) rows_[i].name->setText(s.name);
    }
    // Drawing reads the boxes just filled, so the loaded structure passes through the same check
    // as a typed one.
    vDrawBarcodeLayout();
}

void config::vClearBarcodeLayout()
{
    for (int i = 0; i < kMaxPositions; ++i) {
        for (int s = 0; s < kSegmentCount; ++s) {
            // Captions are left on the hidden markers; vDrawBarcodeLayout sets the text again
            // before showing one.
            markers_[s][i]->hide();
            markers_[s][i]->adjustSize();
        }
        setBarColour(bars_[i], kNeutralBar);
    }
}

void config::vDrawBarcodeLayout()
{
    bStructureValid_ = false;
    vCheckBarcodeStructure();
    // Clears after the check but before the early return, so a refused structure leaves neutral
    // bars rather than the previous picture.
    vClearBarcodeLayout();
    if (!bStructureValid_) return;
    const BarcodeLayout layout = computeBarcodeLayout(currentFields());
    for (int s = 0; s < kSegmentCount; ++s) {
        // A segment without a marker is skipped. Where there is one, its index counts positions
        // from 0, while the printed numbers start at 1.
        if (!layout.markers[s]) continue;
        QLabel* marker = markers_[s][layout.markers[s]->index];
        marker->setText(layout.markers[s]->caption);
        marker->adjustSize();
        marker->show();
    }
    for (int i = 0; i < kMaxPositions; ++i)
        if (layout.bars[i]) setBarColour(bars_[i], *layout.bars[i]);
    // The layout can carry a refusal together with a partial picture. It is reported last, so the
    // user sees what was drawn behind the message.
    if (layout.refusal) refuse(*layout.refusal);
}

void config::toolbar1ButtonClick(const QString& key)
{
    // The keys must match those given to keyedToolbar in buildStructureTab; an unknown key does
    // nothing.
    if (key == QLatin1String("save")) vSaveBarcodeStructure();
    else if (key == QLatin1String("display")) vDrawBarcodeLayout();
    else if (key == QLatin1String("look")) vShowBarcodeStructure();
    else if (key == QLatin1String("cancel")) close();
}

// ---------------------------------------------------------------------------
// Tabs and activation

void config::tabChosen(int t)
{
    // Tab t shows codeTabs_[t - 2], so choosing tab 4 puts the cursor in the grid of codeTabs_[2].
    if (t >= 2 && t <= 9) codeTabs_[t - 2]->grid()->setFocus();
    else if (t == 1) usersPage_->userIdBox()->setFocus();
}

bool config::event(QEvent* event)
{
    // A message box of ours takes the activation and gives it back when it
    // closes; that is no switch from another window.
    if (event->type() == QEvent::WindowDeactivate) backFromModal_ = QApplication::activeModalWidget() != nullptr;
    if (event->type() == QEvent::WindowActivate) {
        // Coming back from another window returns to the structure tab, while closing a message
        // box keeps the current one. The flag is cleared on each activation, so it covers one
        // return only.
        if (!backFromModal_) SSTab1_->setCurrentIndex(0);
        backFromModal_ = false;
    }
    return QWidget::event(event);
}

} // namespace settings
