#include "queries/line_query_form.h"

#include "documents/document_query_form.h"
#include "documents/segment_grid.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/gridcells.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace queries {

namespace {

// Each load or run of any window bumps its work table's generation, so a
// window knows when another one has refilled the table it printed from.
QHash<QString, quint64>& generations()
{
    static QHash<QString, quint64> g;
    return g;
}
quint64 bump(const QString& workTable) { return ++generations()[workTable]; }

QComboBox* criterionBox(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is the criterion as typed: no inline completion.
    c->setCompleter(nullptr);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

QString partyBoxName(const KindSource& s)
{
    const QString t = s.kind->party.table;
    if (t == QStringLiteral("zhuangui_base")) return QStringLiteral("zhuanguicom");
    if (t == QStringLiteral("saler_base")) return QStringLiteral("salercom");
    return QStringLiteral("suppliercom");
}

// The to-picker's name differs in two members.
QString toPickerName(const QString& window)
{
    return window == QStringLiteral("zhuangui_in_month") || window == QStringLiteral("saler_in_month")
               ? QStringLiteral("tocom")
               : QStringLiteral("dateto");
}

} // namespace

line_query_form::line_query_form(const LineQueryMember& member, QWidget* parent)
    : QWidget(parent), member_(member), runner_(shell::mainDb(), *member.source)
{
    setObjectName(member.window);
    setWindowTitle(member.caption());
    setAttribute(Qt::WA_DeleteOnClose);

    auto* root = new QVBoxLayout(this);
    labhead = new QLabel(member.caption(), this);
    labhead->setObjectName("labhead");
    root->addWidget(labhead);

    auto* frmQuery = new QGroupBox(this);
    frmQuery->setObjectName("frmQuery");
    buildCriteria(frmQuery);
    root->addWidget(frmQuery);

    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    QList<CellFormat> formats;
    QStringList fields, captions;
    for (const auto& c : member.source->grid) formats << c.format, fields << c.field, captions << c.caption;
    model_ = new db::QueryModel(shell::mainDb(), this);
    model_->setFormatter(shell::cellFormatter(formats));
    const QStringList hidden{member.source->panel.workKey};
    model_->setQuery(fields, captions, member.source->workTable, {}, QStringLiteral("rowid"),
                     member.source->panel.present() ? hidden : QStringList());
    DBGrid1 = shell::makeGridView("DBGrid1", model_, this);
    body->addWidget(DBGrid1, 1);
    const PartyPanel& panel = member.source->panel;
    if (panel.present()) {
        auto* box = new QGroupBox(this);
        box->setObjectName("party_panel");
        auto* rows = new QFormLayout(box);
        for (int i = 0; i < panel.boxes.size(); ++i) {
            auto* e = new QLineEdit(box);
            e->setObjectName(panel.boxes.at(i));
            e->setReadOnly(true);
            rows->addRow(panel.labels.at(i), e);
            panelBoxes_ << e;
        }
        body->addWidget(box);
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { vRefreshPartyPanel(); });
    }

    auto* totals = new QHBoxLayout;
    MonenyLab = new QLabel(this);
    MonenyLab->setObjectName("MonenyLab");
    amountlab = new QLabel(this);
    amountlab->setObjectName("amountlab");
    totals->addWidget(new QLabel(QStringLiteral("金额总计:"), this));
    totals->addWidget(MonenyLab);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("数量总计:"), this));
    totals->addWidget(amountlab);
    root->addLayout(totals);

    Toolbar2 = new QToolBar(this);
    Toolbar2->setObjectName("Toolbar2");
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<const char*, const char*> keys[] = {{"sql", "查询"}, {"null", "清空"}, {"print", "打印"}, {"exit", "返回"}};
    for (const auto& [key, caption] : keys) {
        QAction* a = Toolbar2->addAction(QString::fromUtf8(caption));
        a->setParent(Toolbar2);
        a->setObjectName(QString::fromLatin1(key));
    }
    connect(toolbarButton("sql"), &QAction::triggered, this, &line_query_form::vRunLineQuery);
    connect(toolbarButton("null"), &QAction::triggered, this, &line_query_form::vClearQueryCriteria);
    connect(toolbarButton("print"), &QAction::triggered, this, &line_query_form::vPrintCombinedQuery);
    connect(toolbarButton("exit"), &QAction::triggered, this, &QWidget::close);
    root->addWidget(Toolbar2);
    resize(1024, 680);
    Form_Load();
}

QAction* line_query_form::toolbarButton(const QString& key) const
{
    return Toolbar2->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

void line_query_form::buildCriteria(QWidget* frame)
{
    auto* rows = new QHBoxLayout(frame);
    auto& main = shell::mainDb();
    const KindSource& s = *member_.source;
    auto add = [&](const QString& label, QWidget* w) {
        rows->addWidget(new QLabel(label, frame));
        rows->addWidget(w);
        criteria_ << w;
    };
    try {
        switch (member_.criterion) {
        case Criterion::BarcodePrefix:
            add(QStringLiteral("条码"), criterionBox("barcodecom", documents::distinctColumnValues(shell::productDb(), "bar", "Barcode", "Barcode"), frame));
            break;
        case Criterion::Size:
            add(QStringLiteral("尺码"), criterionBox("chimacom", documents::distinctColumnValues(main, "m_chima", "memo", {}), frame));
            break;
        case Criterion::Colour:
            add(QStringLiteral("色号"), criterionBox("sehaocom", documents::distinctColumnValues(main, "m_sehao", "memo", {}), frame));
            break;
        case Criterion::NumberAndName:
            add(QStringLiteral("单号"), criterionBox("nocom", documents::distinctColumnValues(main, s.kind->headTable, "table1", {}), frame));
            add(QStringLiteral("名称"), criterionBox("Huohaocom", documents::distinctColumnValues(shell::productDb(), "bar", "Name", {}), frame));
            break;
        case Criterion::Party:
            add(s.kind->party.label, criterionBox(partyBoxName(s), documents::distinctColumnValues(main, s.kind->party.table, "name", {}), frame));
            break;
        case Criterion::DateRange:
            for (const QString& name : {QStringLiteral("datecom"), toPickerName(member_.window)}) {
                auto* d = new QDateEdit(QDate::currentDate(), frame);
                d->setObjectName(name);
                d->setCalendarPopup(true);
                add(name == QStringLiteral("datecom") ? QStringLiteral("日期 从：") : QStringLiteral("到："), d);
            }
            break;
        }
    } catch (const db::DbError& e) {
        msgbox::info(e.message(), msgbox::Icon::Critical);
    }
    rows->addWidget(new QLabel(QStringLiteral("排序"), frame));
    sortcombo = new QComboBox(frame);
    sortcombo->setObjectName("sortcombo");
    sortcombo->setEditable(true);
    sortcombo->setCompleter(nullptr);
    for (const auto& item : sortItems()) sortcombo->addItem(item.caption);
    rows->addWidget(sortcombo);
    rows->addWidget(new QLabel(QStringLiteral("是否记帐"), frame));
    jizhangtxt = new QComboBox(frame);
    jizhangtxt->setObjectName("jizhangtxt");
    jizhangtxt->setEditable(true);
    jizhangtxt->setCompleter(nullptr);
    jizhangtxt->addItems({QStringLiteral("全部"), QStringLiteral("已记帐"), QStringLiteral("未记帐")});
    rows->addWidget(jizhangtxt);
    Option1 = new QRadioButton(QStringLiteral("全部"), frame);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton(QStringLiteral("前"), frame);
    Option2->setObjectName("Option2");
    tongjishutxt = new QLineEdit(frame);
    tongjishutxt->setObjectName("tongjishutxt");
    rows->addWidget(Option1);
    rows->addWidget(Option2);
    rows->addWidget(tongjishutxt);
    Option1->setChecked(true);
}

void line_query_form::Form_Load()
{
    try {
        runner_.clearWorkTable();
    } catch (const db::DbError& e) {
        msgbox::info(e.message(), msgbox::Icon::Critical);
    }
    bump(member_.source->workTable);
    view_ = {};
    vShowGrid();
    vShowCombinedQueryTotals();
    documents::vSetupSegmentColumns(DBGrid1, member_.source->grid);
}

CriterionTexts line_query_form::typedTexts() const
{
    CriterionTexts out;
    for (QWidget* w : criteria_) {
        if (auto* c = qobject_cast<QComboBox*>(w)) out << c->currentText().trimmed();
        else if (auto* d = qobject_cast<QDateEdit*>(w)) out << d->date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    return out;
}

void line_query_form::vShowGrid()
{
    const Condition from = runner_.viewSource(view_);
    QStringList fields, captions;
    for (const auto& c : member_.source->grid) fields << c.field, captions << c.caption;
    const QStringList hidden = member_.source->panel.present() ? QStringList{member_.source->panel.workKey} : QStringList();
    model_->setQuery(fields, captions, from.sql, from.values, runner_.viewOrder(view_), hidden);
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
    vRefreshPartyPanel();
}

void line_query_form::vShowCombinedQueryTotals()
{
    try {
        const auto t = runner_.totals(view_);
        MonenyLab->setText(t.moneyText);
        amountlab->setText(t.quantityText);
    } catch (const db::DbError& e) {
        msgbox::info(e.message(), msgbox::Icon::Critical);
    }
}

void line_query_form::vRefreshPartyPanel()
{
    const PartyPanel& p = member_.source->panel;
    if (!p.present()) return;
    for (auto* b : panelBoxes_) b->clear();
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || model_->rowCount() == 0) return;
    const QString id = model_->raw(row, p.workKey).toString().trimmed();
    bool ok = false;
    const double key = id.toDouble(&ok);
    if (!ok) return;
    try {
        const auto r = shell::mainDb().first(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(p.fields.join(u','), p.table, p.key), {key});
        if (!r) return;
        for (int i = 0; i < panelBoxes_.size(); ++i) panelBoxes_[i]->setText(r->value(i).toString().trimmed());
    } catch (const db::DbError& e) {
        msgbox::info(e.message(), msgbox::Icon::Critical);
    }
}

void line_query_form::vRunLineQuery()
{
    // N is checked before anything changes.
    int topN = 0;
    if (Option2->isChecked()) {
        const auto n = parseTopN(tongjishutxt->text());
        if (!n) {
            msgbox::info(QStringLiteral("请输入要统计的位数！"), msgbox::Icon::Warning);
            tongjishutxt->setFocus();
            return;
        }
        topN = *n;
    }
    const int sort = sortItemIndex(sortcombo->currentText());
    const CriterionTexts texts = typedTexts();
    const QString posting = jizhangtxt->currentText().trimmed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int heads = 0;
    QString failure;
    try {
        heads = runner_.run({member_.criterion, texts, posting});
    } catch (const db::DbError& e) {
        failure = e.message();
    }
    generation_ = bump(member_.source->workTable);
    // A text equal to no item keeps the previous order.
    view_ = {sort >= 0 ? sort : view_.sort, topN};
    vShowGrid();
    vShowCombinedQueryTotals();
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        shown_ = false;
        msgbox::info(failure, msgbox::Icon::Critical);
        return;
    }
    if (heads == 0) {
        shown_ = false;
        msgbox::info(QStringLiteral("没有查询记录！"));
        return;
    }
    shown_ = model_->rowCount() > 0;
    printedTexts_ = texts;
    printedPosting_ = posting;
    printedSort_ = sortcombo->currentText().trimmed();
    if (member_.source->layout == Layout::CompanySide || !shown_)
        msgbox::info(QStringLiteral("查询结束！"));
    else
        DBGrid1->setFocus();
}

void line_query_form::vClearQueryCriteria()
{
    for (QWidget* w : criteria_)
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QString());
}

void line_query_form::vPrintCombinedQuery()
{
    // Only what this window shows, and only while no other window of the
    // kind has refilled the work table since.
    if (!shown_ || generations().value(member_.source->workTable) != generation_) {
        msgbox::info(QStringLiteral("没有可打印的单！"));
        return;
    }
    try {
        runner_.fillPrintTables(view_, member_.criterion, printedTexts_, printedPosting_, printedSort_,
                                runner_.totals(view_));
    } catch (const db::DbError& e) {
        msgbox::info(e.message(), msgbox::Icon::Critical);
        return;
    }
    Report1.setDataFile(module1().gMainDbPath);
    Report1.setReportFileName(report::templateFile(shell::programFolder(), member_.reportTemplate));
    Report1.setWindowState(report::ReportControl::Maximized);
    Report1.setNoPrinterHandler([] { msgbox::info(QStringLiteral("打印机没有安装！"), msgbox::Icon::None); });
    Report1.start();
}

void registerLineQueryWindows()
{
    for (const auto& m : lineQueryMembers())
        shell::registerWindow(m.window, [&m] { return new line_query_form(m); });
}

} // namespace queries
