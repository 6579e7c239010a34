/*
 * Shows the account sets in a table beside a column of buttons and turns each button into one
 * operation on AccountSets. Operations that need input open a FieldsDialog through onSubmit; when
 * it is submitted, the handler calls AccountSets and passes the returned message to finish, where
 * an empty string means success and leads to a reload. The list widget holds the only record of
 * the selection, by name, so handlers read it through selectedName. The window reports its outcome
 * through entered or cancelled, with done_ keeping a later close from adding a cancelled.
 */
#include "accounts/account_set_chooser.h"

#include "shell/guarded.h"
#include "accounts/fields_dialog.h"
#include "accounts/operation_log.h"
#include "platform/msgbox/msgbox.h"
#include "shell/module1.h"
#include "shell/screen_fit.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {
// The object name matters beyond styling: the constructor and keyPressEvent find "cmdchoose" by
// it.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

AccountSetChooser::AccountSetChooser(db::Database& base, const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), sets_(base, programFolder), programFolder_(programFolder)
{
    setObjectName(QStringLiteral("AccountSetChooser"));
    setWindowTitle(QStringLiteral("选择账套"));
    setlist_ = new QTableWidget(0, 3, this);
    setlist_->setObjectName(QStringLiteral("setlist"));
    setlist_->setHorizontalHeaderLabels({QStringLiteral("账套名称"), QStringLiteral("建立日期"), QStringLiteral("状态")});
    setlist_->setSelectionBehavior(QAbstractItemView::SelectRows);
    setlist_->setSelectionMode(QAbstractItemView::SingleSelection);
    setlist_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setlist_->verticalHeader()->hide();
    // The names take the room; the date and the mark take what they show.
    QHeaderView* header = setlist_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    auto* buttons = new QVBoxLayout;
    // One row makes one button, in this order from top to bottom. Captions are narrow literals,
    // hence the fromUtf8 in the loop.
    const struct {
        const char* name;
        const char* caption;
        void (AccountSetChooser::*handler)();
    } actions[] = {
        {"cmdchoose", "进入(&O)", &AccountSetChooser::cmdchoose_Click},
        {"cmdcreate", "新建(&N)", &AccountSetChooser::cmdcreate_Click},
        {"cmdedit", "修改(&M)", &AccountSetChooser::cmdedit_Click},
        {"cmddelete", "删除(&D)", &AccountSetChooser::cmddelete_Click},
        {"cmdpassword", "密码(&P)", &AccountSetChooser::cmdpassword_Click},
        {"cmdlog", "日志(&L)", &AccountSetChooser::cmdlog_Click},
        {"cmdexit", "退出(&X)", &AccountSetChooser::cmdexit_Click},
    };
    for (const auto& a : actions) {
        QPushButton* b = button(this, a.name, QString::fromUtf8(a.caption));
        // The handler pointer is copied into the lambda because `a` refers to a local array that
        // is gone when the constructor returns; capturing it by reference would leave a dangling
        // reference at the first click.
        connect(b, &QPushButton::clicked, this, [this, h = a.handler] { shell::guarded([&] { (this->*h)(); }); });
        buttons->addWidget(b);
    }
    // 进入 is the chooser's default: Return enters the chosen set (keyPressEvent).
    findChild<QPushButton*>(QStringLiteral("cmdchoose"))->setDefault(true);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(setlist_, 1);
    layout->addLayout(buttons);
    connect(setlist_, &QTableWidget::cellDoubleClicked, this, [this] { shell::guarded([this] { cmdchoose_Click(); }); });
    resize(520, 320);
}

void AccountSetChooser::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A widget gets a show event each time it is shown again, so filling, centring and the offer
    // to create happen on the first one only.
    if (started_) return;
    started_ = true;
    shell::guarded([this] { reload(); });
    // Centred by the program, not left to the window manager, whose place
    // the program learns only later: the dialog below centres over it.
    if (const QScreen* s = screen())
        setGeometry(shell::centreFrameIn(size().expandedTo(minimumSizeHint()), QMargins(), s->availableGeometry()));
    // Opened once the chooser stands where it shows, so that the dialog
    // centres over it.
    if (setlist_->rowCount() == 0)
        QTimer::singleShot(0, this, [this] {
            // The timer fires from the event loop, by when the chooser may have been closed or
            // hidden again, so visibility is checked once more.
            if (isVisible()) shell::guarded([this] { cmdcreate_Click(); });
        });
}

void AccountSetChooser::keyPressEvent(QKeyEvent* e)
{
    // A window of its own has no default button of the toolkit's: Return
    // and Enter reach the window from the list and the buttons, and enter.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Going through click() takes the same guarded path as the mouse.
        findChild<QPushButton*>(QStringLiteral("cmdchoose"))->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void AccountSetChooser::reload()
{
    // Read before the rows go, since emptying the table loses the selection with them.
    const QString keep = selectedName();
    setlist_->setRowCount(0);
    QString chosen;
    for (const AccountSet& s : sets_.list()) {
        const int r = setlist_->rowCount();
        setlist_->insertRow(r);
        setlist_->setItem(r, 0, new QTableWidgetItem(s.name));
        setlist_->setItem(r, 1, new QTableWidgetItem(s.date));
        setlist_->setItem(r, 2, new QTableWidgetItem(s.chosen ? kChosenFlag : QString()));
        if (s.chosen) chosen = s.name;
    }
    fitNames();
    // The user's own selection wins over the flagged set; the flag counts only when nothing was
    // selected, as on the first fill. With A, B and C listed and B just deleted, B matches no row,
    // so the lines below fall back to the first row, A.
    select(keep.isEmpty() ? chosen : keep);
    if (!selectedName().isEmpty() || setlist_->rowCount() == 0) return;
    setlist_->selectRow(0);
}

void AccountSetChooser::fitNames()
{
    // The list, and the chooser with it, widens until the longest name shows whole.
    const QAbstractItemView* view = setlist_;
    // Room for the vertical scroll bar is counted even while it is hidden, so its appearing does
    // not cut a name short. Each column then adds the wider of its contents and its header: a
    // frame of 1, a bar of 14 and columns of 200, 80 and 40 give 2 + 14 + 320 = 336.
    int width = 2 * setlist_->frameWidth() + setlist_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < setlist_->columnCount(); ++c)
        width += qMax(view->sizeHintForColumn(c), setlist_->horizontalHeader()->sectionSizeHint(c));
    setlist_->setMinimumWidth(width);
}

QString AccountSetChooser::selectedName() const
{
    const auto rows = setlist_->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : setlist_->item(rows.first().row(), 0)->text();
}

void AccountSetChooser::select(const QString& name)
{
    // Cleared first, so a name that is not listed leaves nothing selected; reload relies on that
    // to notice a vanished set.
    setlist_->clearSelection();
    for (int r = 0; r < setlist_->rowCount(); ++r)
        if (setlist_->item(r, 0)->text().compare(name, Qt::CaseInsensitive) == 0) setlist_->selectRow(r);
}

bool AccountSetChooser::needSelection()
{
    if (!selectedName().isEmpty()) return true;
    msgbox::info(QStringLiteral("请先选择一个账套！"));
    return false;
}

void AccountSetChooser::finish(FieldsDialog* dialog, const QString& message, const char* focusOnError)
{
    // On failure the dialog stays open with what was typed, and the focus goes to the field to
    // correct.
    if (!message.isEmpty()) {
        msgbox::info(message, msgbox::Icon::Warning);
        dialog->focus(focusOnError);
        return;
    }
    dialog->accept();
    reload();
}

void AccountSetChooser::onSubmit(FieldsDialog* dialog, std::function<void()> run)
{
    // The connection lasts as long as the dialog, so `run` is called again for each new attempt
    // after a refusal.
    connect(dialog, &FieldsDialog::submitted, this, [run = std::move(run)] { shell::guarded(run); });
    // open() returns at once, before the user has typed anything. What a handler needs later must
    // therefore be captured by value, as the callers do with the set's name.
    dialog->open();
    dialog->activateWindow();
}

void AccountSetChooser::cmdchoose_Click()
{
    if (!needSelection()) return;
    const QString name = selectedName();
    // A message does not always mean refusal: choose() can also return one after the set was
    // entered, for example when the log cannot be written. gSetName then decides; if it names this
    // set, the chooser goes on after the warning.
    if (const QString m = sets_.choose(name); !m.isEmpty()) {
        msgbox::info(m, msgbox::Icon::Warning);
        if (module1().gSetName.compare(name, Qt::CaseInsensitive) != 0) return;
    }
    // Set before the signal, so that a receiver closing this window does not set off cancelled as
    // well.
    done_ = true;
    emit entered();
}

void AccountSetChooser::cmdcreate_Click()
{
    auto* d = new FieldsDialog("createset", QStringLiteral("新建账套"),
                               {{"setname", QStringLiteral("账套名称")},
                                {"setpass", QStringLiteral("账套密码"), true},
                                {"setpass2", QStringLiteral("确认账套密码"), true},
                                {"adminpass", QStringLiteral("管理员admin密码"), true},
                                {"adminpass2", QStringLiteral("确认管理员密码"), true}},
                               this);
    d->setHint(QStringLiteral("账套是一个单位的一整套账：商品、单据、库存和用户都记在各自的账套里。"));
    onSubmit(d, [this, d] {
        if (d->text("setpass") != d->text("setpass2")) return finish(d, kPasswordsDiffer, "setpass2");
        if (d->text("adminpass") != d->text("adminpass2")) return finish(d, kPasswordsDiffer, "adminpass2");
        // Trimmed here as create() does itself, so that select() below looks for the name as it
        // was stored.
        const QString name = d->text("setname").trimmed();
        const QString m = sets_.create({name, d->text("setpass"), d->text("adminpass")});
        finish(d, m, "setname");
        // The reload in finish has put the earlier selection back; this moves it to the new set.
        if (m.isEmpty()) select(name);
    });
}

void AccountSetChooser::cmdedit_Click()
{
    if (!needSelection()) return;
    // Fixed before the dialog opens, so the operation concerns this set whatever is selected when
    // OK comes.
    const QString name = selectedName();
    auto* d = new FieldsDialog("editset", QStringLiteral("修改账套"),
                               {{"setname", QStringLiteral("账套名称")}, {"setpass", QStringLiteral("账套密码"), true}},
                               this);
    d->setText("setname", name);
    onSubmit(d, [this, d, name] {
        const QString newName = d->text("setname").trimmed();
        const QString m = sets_.rename(name, newName, d->text("setpass"));
        finish(d, m, "setname");
        // The old name is no longer listed after the reload, so the selection would otherwise have
        // dropped to the first row.
        if (m.isEmpty()) select(newName);
    });
}

void AccountSetChooser::cmddelete_Click()
{
    if (!needSelection()) return;
    const QString name = selectedName();
    // The confirmation comes first; the password is asked for only after a yes, and AccountSets
    // checks it before anything is removed.
    if (!msgbox::ask(QStringLiteral("确定要删除账套“%1”吗？删除后该账套的数据将无法恢复！").arg(name))) return;
    auto* d = new FieldsDialog("deleteset", QStringLiteral("删除账套"), {{"setpass", QStringLiteral("账套密码"), true}}, this);
    onSubmit(d, [this, d, name] { finish(d, sets_.remove(name, d->text("setpass")), "setpass"); });
}

void AccountSetChooser::cmdpassword_Click()
{
    if (!needSelection()) return;
    const QString name = selectedName();
    auto* d = new FieldsDialog("setpassword", QStringLiteral("修改账套密码"),
                               {{"oldpass", QStringLiteral("原密码"), true},
                                {"newpass", QStringLiteral("新密码"), true},
                                {"newpass2", QStringLiteral("确认新密码"), true}},
                               this);
    onSubmit(d, [this, d, name] {
        // A mismatch is caught before AccountSets is called, so nothing is stored; the old
        // password is checked only inside changePassword.
        if (d->text("newpass") != d->text("newpass2")) return finish(d, kPasswordsDiffer, "newpass2");
        finish(d, sets_.changePassword(name, d->text("oldpass"), d->text("newpass")), "oldpass");
    });
}

void AccountSetChooser::cmdlog_Click()
{
    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("logview"));
    d->setWindowTitle(QStringLiteral("账套操作日志"));
    // The dialog is a child of the chooser, so without this every opening would leave a hidden
    // dialog in memory until the chooser goes.
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The text is taken once, on opening; operations logged later show only when the view is
    // opened again.
    auto* text = new QPlainTextEdit(OperationLog(programFolder_).text(), d);
    text->setObjectName(QStringLiteral("logtext"));
    text->setReadOnly(true);
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(text);
    d->resize(600, 400);
    d->open();
}

void AccountSetChooser::cmdexit_Click() { close(); }

void AccountSetChooser::closeEvent(QCloseEvent* e)
{
    // Covers both the exit button and the window's own close control, and setting done_ keeps a
    // second close from signalling again.
    if (!done_) {
        done_ = true;
        emit cancelled();
    }
    e->accept();
}

} // namespace accounts
