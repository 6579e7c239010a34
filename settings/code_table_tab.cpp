/*
 * Shows one code-table editor as a tab with a header, a two-column grid, the code and text boxes,
 * a find frame and a toolbar. A toolbar key arrives in buttonClick, which copies the boxes into
 * the editor where the action needs them, calls the editor, redraws through showState and then
 * sets the focus. The editor holds the state and showState overwrites the boxes from it, so typed
 * text survives a redraw only if takeBoxes ran first. Enter in a box reaches the same methods
 * through eventFilter.
 */
#include "settings/code_table_tab.h"

#include "shell/keyed_toolbar.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace settings {

namespace {
// Indexed by CodeAction like the member's keys, so the order of both lists must follow the enum.
const char* const kCaptions[kCodeActionCount] = {"保存", "放弃", "新增", "修改", "删除", "查询", "刷新", "打印", "返回"};
const char* const kTips[kCodeActionCount] = {"保存设置", "放弃", "新增", "修改", "删除", "查询", "刷新", "打印", "返回"};

bool isEnter(QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}
} // namespace

CodeTableTab::CodeTableTab(db::Database& main, const CodeTableMember& m, QWidget* parent)
    : QWidget(parent), editor_(std::make_unique<CodeTableEditor>(main, m))
{
    auto* picture = new QFrame(this);
    picture->setObjectName(m.picture);
    picture->setAutoFillBackground(true);
    QPalette pal = picture->palette();
    pal.setColor(QPalette::Window, QColor(0, 64, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    picture->setPalette(pal);
    header_ = new QLabel(picture);
    header_->setObjectName(m.header);
    QFont f = header_->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    header_->setFont(f);
    auto* ph = new QHBoxLayout(picture);
    ph->addWidget(header_, 0, Qt::AlignCenter);

    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(m.grid);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // showState itself moves the grid's current cell, which fires this signal. Without the
        // guard the editor's row could change in the middle of a redraw and showState would call
        // itself again.
        if (refreshing_) return;
        editor_->setCurrent(row);
        showState();
    });

    auto* frame = new QGroupBox(this);
    frame->setObjectName(m.frame);
    auto* fl = new QGridLayout(frame);
    codeLabel_ = new QLabel(frame);
    textLabel_ = new QLabel(frame);
    codeBox_ = new QLineEdit(frame);
    codeBox_->setObjectName(m.codeBox);
    textBox_ = new QLineEdit(frame);
    textBox_->setObjectName(m.textBox);
    fl->addWidget(codeLabel_, 0, 0);
    fl->addWidget(codeBox_, 0, 1, 1, 2);
    fl->addWidget(textLabel_, 1, 0);
    // A custom text label is the bare name, so 为： gets a label of its own in column 1; a fixed
    // label such as 颜色为： already ends in it.
    if (m.isCustom()) {
        codeLabel_->setObjectName(QStringLiteral("define_%1").arg(m.customIndex));
        textLabel_->setObjectName(QStringLiteral("definename_%1").arg(m.customIndex));
        fl->addWidget(new QLabel(QStringLiteral("为："), frame), 1, 1);
    }
    fl->addWidget(textBox_, 1, 2);
    codeBox_->installEventFilter(this);
    textBox_->installEventFilter(this);

    findFrame_ = new QGroupBox(QStringLiteral("查询"), frame);
    findFrame_->setObjectName(m.findFrame);
    auto* ff = new QGridLayout(findFrame_);
    findCode_ = new QLineEdit(findFrame_);
    findCode_->setObjectName(m.findCodeBox);
    findCode_->installEventFilter(this);
    findOkButton_ = new QPushButton(QStringLiteral("确定(&Q)"), findFrame_);
    findOkButton_->setObjectName(m.findOk);
    auto* close = new QPushButton(QStringLiteral("取消(&E)"), findFrame_);
    close->setObjectName(m.findClose);
    ff->addWidget(new QLabel(QStringLiteral("请输入编号："), findFrame_), 0, 0, 1, 2);
    ff->addWidget(findCode_, 1, 0, 1, 2);
    ff->addWidget(findOkButton_, 2, 0);
    ff->addWidget(close, 2, 1);
    fl->addWidget(findFrame_, 2, 0, 1, 3);
    fl->setRowStretch(3, 1);
    findFrame_->hide();
    connect(findOkButton_, &QPushButton::clicked, this, &CodeTableTab::findOk);
    connect(close, &QPushButton::clicked, this, [this] {
        findFrame_->hide();
        grid_->setFocus();
    });

    QList<shell::ToolKey> buttons;
    for (int i = 0; i < kCodeActionCount; ++i)
        buttons.push_back({m.keys[i], QString::fromUtf8(kCaptions[i]), QString::fromUtf8(kTips[i])});
    toolbar_ = shell::keyedToolbar(m.toolbar, buttons, this, [this](const QString& key) { buttonClick(key); });
    // Index i has to be the action of key i: showState enables by index, and eventFilter takes
    // index 0 as save.
    for (int i = 0; i < kCodeActionCount; ++i) actions_[i] = toolbar_->actions().at(i);

    auto* body = new QHBoxLayout;
    body->addWidget(grid_, 3);
    body->addWidget(frame, 2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(picture);
    v->addLayout(body, 1);
    v->addWidget(toolbar_);

    // Comes last because showState touches the grid, the boxes and actions_. setCustomName fills
    // the labels for a fixed member too, whose captions ignore the name.
    editor_->load();
    setCustomName(m.tabCaption);
    showState();
}

void CodeTableTab::setCustomName(const QString& name)
{
    editor_->setCustomName(name);
    header_->setText(editor_->caption());
    grid_->setHorizontalHeaderLabels({editor_->codeColumnCaption(), editor_->textColumnCaption()});
    codeLabel_->setText(editor_->codeLabel());
    textLabel_->setText(editor_->textLabel());
}

// Shows the editor's rows, current row, boxes and mode.
void CodeTableTab::showState()
{
    CodeTableEditor& e = *editor_;
    refreshing_ = true;
    const auto& rows = e.rows();
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        grid_->setItem(r, 0, new QTableWidgetItem(rows[r].id));
        grid_->setItem(r, 1, new QTableWidgetItem(rows[r].memo));
    }
    // The column the user was in is kept; 0 is used while the grid has no current cell and reports
    // column -1.
    if (e.current() >= 0) grid_->setCurrentCell(e.current(), grid_->currentColumn() < 0 ? 0 : grid_->currentColumn());
    refreshing_ = false;

    codeBox_->setText(e.code);
    textBox_->setText(e.text);
    const bool browse = e.mode() == EditorMode::Browse;
    // The code is open in add mode alone, as an edit's save writes just the text.
    codeBox_->setEnabled(e.mode() == EditorMode::Add);
    textBox_->setEnabled(!browse);
    // The grid stays on the row being added or edited.
    grid_->setEnabled(browse);
    // Indices 0 and 1 are save and cancel, which work in add and edit mode; the other seven work
    // in browse mode.
    for (int i = 0; i < kCodeActionCount; ++i) actions_[i]->setEnabled(i < 2 ? !browse : browse);
}

void CodeTableTab::applyFocus(EditorFocus f)
{
    switch (f) {
    case EditorFocus::CodeBox: codeBox_->setFocus(); codeBox_->selectAll(); break;
    case EditorFocus::TextBox: textBox_->setFocus(); break;
    case EditorFocus::Grid: grid_->setFocus(); break;
    case EditorFocus::FindCodeBox: findCode_->setFocus(); break;
    case EditorFocus::Keep: break;
    }
}

void CodeTableTab::takeBoxes()
{
    editor_->code = codeBox_->text();
    editor_->text = textBox_->text();
}

void CodeTableTab::buttonClick(const QString& key)
{
    const auto action = editor_->member().actionOf(key);
    if (!action) return;
    CodeTableEditor& e = *editor_;
    EditorFocus focus = EditorFocus::Keep;
    switch (*action) {
    case CodeAction::save:
        takeBoxes();
        focus = e.vSaveCodeRow();
        break;
    // The boxes are not taken here, so text typed since the last save attempt does not reach the
    // editor and showState replaces it.
    case CodeAction::cancel: e.vCancelCodeRow(); break;
    case CodeAction::add: focus = e.vAddCodeRow(); break;
    case CodeAction::edit:
        // The edit leaves `code` or `text` alone where the stored value is blank, so both must
        // hold the box texts first.
        takeBoxes();
        focus = e.vEditCodeRow();
        break;
    case CodeAction::del: e.vDeleteCodeRow(); break;
    case CodeAction::sql: // vShowFindFrame
        findFrame_->show();
        findCode_->setFocus();
        return;
    case CodeAction::reflash: e.vReloadCodeTable(); break;
    case CodeAction::print: return; // the code tables print nothing
    case CodeAction::exit: emit closeRequested(); return;
    }
    // The order matters: showState enables the boxes for the new mode, and setFocus does nothing
    // on a disabled widget.
    showState();
    applyFocus(focus);
}

void CodeTableTab::findOk()
{
    bool hidden = false;
    const EditorFocus focus = editor_->lookup(findCode_->text(), &hidden);
    // After a miss the frame stays open for another code, while the grid already shows the empty
    // result.
    showState();
    if (hidden) findFrame_->hide();
    applyFocus(focus);
}

bool CodeTableTab::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnter(event)) {
        if (watched == codeBox_) {
            textBox_->setFocus();
        } else if (watched == textBox_) {
            // Enter saves as the toolbar key does, and not while save is disabled. The action's
            // object name serves as its key.
            if (actions_[0]->isEnabled()) buttonClick(actions_[0]->objectName());
        } else if (watched == findCode_) {
            findOk();
            // Consumed, so this Enter goes no further than the lookup; in the other two boxes it
            // continues to the line edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace settings
