#include "pos/vipform.h"

#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/changed_elsewhere.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/datepicker.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/gridcells.h"
#include "shell/guarded.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace pos {

namespace {

const QStringList kListColumns{"CardNo", "Name", "ID_Card", "Sex", "Tele", "MoveTele", "Address", "Birth", "Post",
                               "\"Date\"", "Memo"};
const QStringList kListCaptions{"卡号", "姓名", "省份证号", "性别", "电话", "手机", "地址", "生日", "邮编", "申请日期", "备注"};

// The entry boxes in the order of the card's columns (the sex box apart).
struct BoxSpec {
    const char* name;
    const char* label;
};
const BoxSpec kBoxes[] = {{"idtxt", "VIP卡号"},      {"nametxt", "VIP姓名"}, {"ID_Cardtxt", "身份证号"},
                          {"teletxt", "电话"},       {"moveteletxt", "手机"}, {"addresstxt", "地址"},
                          {"birthtxt", "生日"},      {"posttxt", "邮编"},    {"datetxt", "申请日期"},
                          {"memotxt", "备注"},       {"birthtxt_to", "=>"},  {"datetxt_to", "=>"}};

VipRegister reg() { return VipRegister(shell::productDb()); }

QPushButton* button(const char* name, const char* caption, const char* tip, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromUtf8(tip));
    return b;
}

} // namespace

VipForm::VipForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("VIP系统 B1.02"));
    resize(900, 560);
    auto* outer = new QVBoxLayout(this);
    auto* labhead = new QLabel(QStringLiteral("VIP管理"), this);
    labhead->setObjectName(QStringLiteral("labhead"));
    labhead->setAlignment(Qt::AlignCenter);
    outer->addWidget(labhead);

    list_ = new db::QueryModel(shell::productDb(), this);
    DBGrid1 = shell::makeGridView("DBGrid1", list_, this);
    outer->addWidget(DBGrid1, 1);

    Frame3 = new QWidget(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* bar = new QHBoxLayout(Frame3);
    buttons_ = {button("cmdadd", "添加(&A)", "添加新VIP会员信息", Frame3),
                button("cmddel", "删除(&D)", "删除已有的VIP会员信息", Frame3),
                button("cmdsql", "查询(&S)", "查询满足给定的条件所有VIP会员信息", Frame3),
                button("cmdedit", "修改(&E)", "修改已有的VIP会员错误信息", Frame3),
                button("cmdbuy", "购买记录(&B)", "按给定条件查询购买记录情况", Frame3),
                button("cmdexit", "返回(&F)", "退出VIP管理系统", Frame3)};
    for (QPushButton* b : buttons_) bar->addWidget(b);
    outer->addWidget(Frame3);
    connect(buttons_[0], &QPushButton::clicked, this, &VipForm::cmdadd_Click);
    connect(buttons_[1], &QPushButton::clicked, this, &VipForm::cmddel_Click);
    connect(buttons_[2], &QPushButton::clicked, this, &VipForm::cmdsql_Click);
    connect(buttons_[3], &QPushButton::clicked, this, &VipForm::cmdedit_Click);
    connect(buttons_[4], &QPushButton::clicked, this, &VipForm::cmdbuy_Click);
    connect(buttons_[5], &QPushButton::clicked, this, &VipForm::cmdexit_Click);

    buildEntryFrame();
    outer->addWidget(Frame1);

    Frame4 = new QGroupBox(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* greet = new QVBoxLayout(Frame4);
    greet->addWidget(new QLabel(QStringLiteral("今天过生日的会员大搜索..."), Frame4));
    auto* label10 = new QLabel(
        QStringLiteral("    恭喜恭喜！亲爱的会员朋友们，今天是您的生日，祝您生日快乐，感谢您长期以来对我公司的支持。"), Frame4);
    label10->setWordWrap(true);
    greet->addWidget(label10);
    birthdays_ = new db::QueryModel(shell::productDb(), this);
    DBGrid2 = shell::makeGridView("DBGrid2", birthdays_, Frame4);
    greet->addWidget(DBGrid2);
    auto* command1 = button("Command1", "确定(&Q)", "", Frame4);
    greet->addWidget(command1);
    connect(command1, &QPushButton::clicked, this, &VipForm::Command1_Click);
    outer->addWidget(Frame4);

    // Load: the card list, today's birthdays, the bar by the right vip.
    int listed = 0;
    shell::guarded([&] { listed = reg().vGreetBirthdays(shell::today()); });
    refreshList();
    birthdays_->setQuery({"CardNo", "name"}, {"卡号", "姓名"}, QStringLiteral("shengri_name"), {}, QStringLiteral("rowid"));
    if (listed > 0) {
        Frame1->hide();
        setListEnabled(false);
    } else {
        Frame4->hide();
        vClearVipEntry();
    }
    // Without the right every button of the bar stays dead for the window's life.
    Frame3->setEnabled(module1().gRightVip);
}

void VipForm::buildEntryFrame()
{
    Frame1 = new QGroupBox(QStringLiteral("VIP资料"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(Frame1);
    int row = 0;
    for (const BoxSpec& s : kBoxes) {
        auto* e = new QLineEdit(Frame1);
        e->setObjectName(QLatin1String(s.name));
        e->installEventFilter(this);
        boxes_ << e;
        const QString name = QLatin1String(s.name);
        const bool range = name.endsWith(QLatin1String("_to"));
        auto* label = new QLabel(QString::fromUtf8(s.label), Frame1);
        grid->addWidget(label, row, 0);
        grid->addWidget(e, row, 1);
        if (name.startsWith(QLatin1String("birth")) || name.startsWith(QLatin1String("date"))) {
            // Only the picker writes a date box; it starts on today.
            e->setEnabled(false);
            const QString picker = name.left(name.indexOf(QLatin1String("txt"))) + QStringLiteral("dtp") +
                                   (range ? QStringLiteral("_to") : QString());
            QDateEdit* p = shell::datePicker(picker, Frame1);
            p->setDate(shell::today());
            shell::onDatePicked(p, e, [e](const QDate& d) { e->setText(isoDate(d)); });
            grid->addWidget(p, row, 2);
            if (range) rangeParts_ << label << e << p;
        }
        ++row;
        if (name == QLatin1String("ID_Cardtxt")) {
            sextxt = shell::criterionBox(QStringLiteral("sextxt"), Frame1);
            sextxt->addItems({QStringLiteral("男"), QStringLiteral("女")});
            sextxt->lineEdit()->installEventFilter(this);
            sextxt->installEventFilter(this);
            grid->addWidget(new QLabel(QStringLiteral("性别"), Frame1), row, 0);
            grid->addWidget(sextxt, row++, 1);
        }
    }
    cmdok = button("cmdok", "确定(&Q)", "开始按给定的条件查询", Frame1);
    cmdcancel = button("cmdcancel", "放弃(&C)", "放弃查询并隐藏查询条件对话框", Frame1);
    grid->addWidget(cmdok, row, 1);
    grid->addWidget(cmdcancel, row, 2);
    connect(cmdok, &QPushButton::clicked, this, &VipForm::cmdok_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &VipForm::cmdcancel_Click);
}

QLineEdit* VipForm::box(const QString& name) const
{
    for (QLineEdit* e : boxes_)
        if (e->objectName() == name) return e;
    return nullptr;
}

VipCard VipForm::entered() const
{
    VipCard c;
    c.CardNo = box("idtxt")->text(), c.Name = box("nametxt")->text(), c.ID_Card = box("ID_Cardtxt")->text();
    c.Sex = sextxt->currentText(), c.Tele = box("teletxt")->text(), c.MoveTele = box("moveteletxt")->text();
    c.Address = box("addresstxt")->text(), c.Birth = box("birthtxt")->text(), c.Post = box("posttxt")->text();
    c.Date = box("datetxt")->text(), c.Memo = box("memotxt")->text();
    return c;
}

void VipForm::refreshList()
{
    list_->setQuery(kListColumns, kListCaptions, query_.from, query_.args, QStringLiteral("CardNo"), {"\"No\""});
    if (list_->rowCount() > 0) DBGrid1->setCurrentIndex(list_->index(0, 0));
}

qint64 VipForm::currentNo() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? list_->raw(i.row(), QStringLiteral("\"No\"")).toLongLong() : 0;
}

void VipForm::setListEnabled(bool enabled)
{
    DBGrid1->setEnabled(enabled);
    for (QPushButton* b : buttons_) b->setEnabled(enabled);
}

void VipForm::showRanges(bool shown)
{
    for (QWidget* w : rangeParts_) w->setVisible(shown);
}

void VipForm::vClearVipEntry()
{
    for (QLineEdit* e : boxes_) e->clear();
    sextxt->setEditText(QString());
    showRanges(false);
    Frame1->hide();
    setListEnabled(true);
}

void VipForm::vShowVipRecord()
{
    VipCard c;
    if (!shell::guarded([&] { c = reg().card(currentNo()); })) return;
    read_ = c;
    const QString values[] = {c.CardNo, c.Name, c.ID_Card, c.Tele, c.MoveTele, c.Address, c.Birth, c.Post, c.Date, c.Memo};
    for (int i = 0; i < 10; ++i) boxes_[i]->setText(values[i]);
    sextxt->setEditText(c.Sex);
}

void VipForm::cmdadd_Click()
{
    Frame1->show();
    setListEnabled(false);
    mEntryMode = 1;
    Frame1->setTitle(QStringLiteral("添加VIP资料"));
    box("idtxt")->setFocus();
}

void VipForm::cmdedit_Click()
{
    if (list_->totalRows() == 0) {
        msgbox::info(QStringLiteral("没有记录可以修改"), msgbox::Icon::Information);
        return;
    }
    mEntryMode = 2;
    Frame1->show();
    vShowVipRecord();
    setListEnabled(false);
    Frame1->setTitle(QStringLiteral("VIP资料修改"));
    box("idtxt")->setFocus();
}

void VipForm::cmdsql_Click()
{
    mEntryMode = 3;
    setListEnabled(false);
    showRanges(true);
    Frame1->show();
    Frame1->setTitle(QStringLiteral("VIP资料综合查询"));
    box("idtxt")->setFocus();
}

void VipForm::cmdok_Click()
{
    if (mEntryMode == 3) return runQuery();
    const VipCard c = entered();
    if (const auto refusal = checkVipEntry(c)) {
        msgbox::info(refusal->message, msgbox::Icon::None, refusal->title);
        if (QLineEdit* e = box(refusal->focus)) e->setFocus();
        return;
    }
    saveCard();
}

void VipForm::saveCard()
{
    const VipCard c = entered();
    const qint64 no = currentNo();
    const bool adding = mEntryMode == 1;
    // The greeting comes before the card is written.
    bool changed = false;
    const bool saved = shell::guarded([&] {
        reg().greetOnSave(c, shell::today());
        if (adding) reg().add(c);
        else changed = !reg().update(no, read_, c);
    });
    if (!saved) return; // the entry stays open with what was typed
    if (changed) {
        // Another program changed or deleted the card: the boxes show what is stored.
        msgbox::info(shell::kChangedElsewhere, msgbox::Icon::Warning);
        vShowVipRecord();
        return;
    }
    Frame1->hide();
    refreshList();
    birthdays_->refresh();
    if (adding && msgbox::ask(QStringLiteral("还需要添加会员信息吗？"))) {
        Frame1->show();
        for (QLineEdit* e : boxes_) e->clear();
        sextxt->setEditText(QString());
        box("idtxt")->setFocus();
        return;
    }
    vClearVipEntry();
}

void VipForm::runQuery()
{
    const VipQueryBuild b = vipQuery(entered(), box("birthtxt_to")->text(), box("datetxt_to")->text());
    if (!b.query) {
        msgbox::info(b.refusal, msgbox::Icon::Warning);
        return;
    }
    int found = 0;
    if (!shell::guarded([&] { found = shell::productDb().value(QStringLiteral("SELECT count(*) FROM ") + b.query->from, b.query->args).toInt(); }))
        return;
    query_ = *b.query;
    refreshList();
    if (found == 0 && msgbox::ask(QStringLiteral("没有查询记录！请重新给定查询条件或者放弃查询，是重新给定查询条件吗？"))) {
        box("idtxt")->setFocus();
        return;
    }
    vClearVipEntry();
}

void VipForm::cmdcancel_Click()
{
    if (msgbox::ask(QStringLiteral("确定要放弃吗?"))) vClearVipEntry();
}

void VipForm::cmddel_Click()
{
    if (list_->totalRows() == 0) {
        msgbox::info(QStringLiteral("没有记录可以删除"), msgbox::Icon::Information);
        return;
    }
    if (!msgbox::ask(QStringLiteral("确定要删除吗?"))) return;
    const int row = DBGrid1->currentIndex().row();
    const VipCard shown = VipRegister::fromColumns([&](int i) { return list_->raw(row, kListColumns[i]); });
    bool removed = false;
    if (!shell::guarded([&] { removed = reg().remove(currentNo(), shown); })) return;
    // Another program changed or deleted the card: the list shows what is stored.
    if (!removed) msgbox::info(shell::kChangedElsewhere, msgbox::Icon::Warning);
    refreshList();
    // The next row, or the first when the last was deleted.
    if (list_->rowCount() > 0) DBGrid1->setCurrentIndex(list_->index(row < list_->rowCount() ? row : 0, 0));
}

void VipForm::cmdbuy_Click() { shell::openDependentWindow(QStringLiteral("viprecord")); }

void VipForm::cmdexit_Click()
{
    if (msgbox::ask(QStringLiteral("确定要退出VIP管理系统吗?"))) close();
}

void VipForm::Command1_Click()
{
    Frame4->hide();
    DBGrid1->setEnabled(true);
    vClearVipEntry();
}

bool VipForm::eventFilter(QObject* watched, QEvent* event)
{
    // The sex check when its box loses the focus.
    if (event->type() == QEvent::FocusOut && (watched == sextxt || watched == sextxt->lineEdit()) &&
        !sexAccepted(sextxt->currentText())) {
        msgbox::info(QStringLiteral("性别只能是男或者女其中之一，请重新选择！"), msgbox::Icon::None);
        sextxt->setEditText(QString());
        sextxt->setFocus();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const QString name = edit == sextxt->lineEdit() ? QStringLiteral("sextxt") : watched->objectName();
    const VipBoxRule* rule = vipBoxRule(name);
    if (!edit || !rule) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Editing and moving keys and shortcuts are no typed characters: the rules leave them alone.
    const QString t = key->text();
    const bool typed = !t.isEmpty() && t.front() >= u' ' && t.front() != QChar(0x7f) &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!typed && !enter) return QWidget::eventFilter(watched, event);
    if (rule->deleteSelection && edit->hasSelectedText()) edit->del();
    if (enter) {
        const QString next = QLatin1String(rule->next);
        QWidget* w = box(next);
        if (next == QLatin1String("sextxt")) w = sextxt;
        if (next == QLatin1String("cmdok")) w = cmdok;
        if (w) w->setFocus();
        return true;
    }
    return !vipKeyAccepted(*rule, edit->text(), t.front()); // a refused key is swallowed
}

} // namespace pos
