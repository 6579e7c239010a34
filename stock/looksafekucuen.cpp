/*
 * Shows the rows of safequery in a read grid and prints them through a report. openAlarmList is
 * the way in: it opens the window by its registered name and then fits the first column to the
 * kind of holder, so the constructor can build the same seven columns for each kind. The query is
 * set in the constructor.
 */
#include "stock/looksafekucuen.h"

#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/gridcells.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "stock/form_parts.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace stock {

looksafekucuen::looksafekucuen(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("库存报警"));
    // The list is left by "返回", which hands the main window back.
    removeCloseBox(this);

    auto* root = new QVBoxLayout(this);
    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    root->addWidget(Frame1);
    auto* inner = new QVBoxLayout(Frame1);

    Toolbar1 = shell::keyedToolbar(QStringLiteral("Toolbar1"),
                                   {{"print", "打印", {}, [this] { rpt(); }}, {"exit", "返回", {}, [this] { vCloseAlarmList(); }}},
                                   Frame1);
    inner->addWidget(Toolbar1);

    auto* Frame2 = new QGroupBox(Frame1);
    Frame2->setObjectName("Frame2");
    auto* f2 = new QVBoxLayout(Frame2);
    auto* Label1 = new QLabel(QStringLiteral("报警条码"), Frame2);
    Label1->setObjectName("Label1");
    f2->addWidget(Label1);
    inner->addWidget(Frame2);

    Data1 = new db::QueryModel(shell::mainDb(), this);
    // The formats, the field names and the captions below are matched by position, seven of each,
    // so a column added or moved has to change in all three. Column 0 must stay "name", because
    // setHolderColumn hides or renames it by that index.
    Data1->setFormatter(shell::cellFormatter({CellFormat::Text, CellFormat::Text, CellFormat::Quantity,
                                              CellFormat::Quantity, CellFormat::Quantity, CellFormat::Quantity,
                                              CellFormat::Quantity}));
    Data1->setQuery({"name", "barcode", "advanceshu", "saleshu", "nowshu", "safeshu", "maxshu"},
                    {QStringLiteral("公司"), QStringLiteral("条码"), QStringLiteral("建议进货数"),
                     QStringLiteral("销售数量"), QStringLiteral("当前库存"), QStringLiteral("安全库存"),
                     QStringLiteral("最大库存")},
                    QStringLiteral("safequery"), {}, QStringLiteral("barcode ASC"));
    DBGrid1 = shell::makeGridView("DBGrid1", Data1, Frame1);
    inner->addWidget(DBGrid1, 1);
    resize(760, 460);
}

void looksafekucuen::setHolderColumn(HolderKind kind)
{
    const QString caption = holderKindInfo(kind).holderCaption;
    // An empty caption stands for a kind without holders and hides the column; otherwise the
    // caption replaces the "公司" set by the constructor.
    DBGrid1->setColumnHidden(0, caption.isEmpty());
    if (!caption.isEmpty()) Data1->setHeaderData(0, Qt::Horizontal, caption);
}

void looksafekucuen::rpt()
{
    report::preparePreview(Report1, module1().gMainDbPath, shell::programFolder(), QStringLiteral("looksafekucuen.rpt"));
    Report1.start();
}

void looksafekucuen::vCloseAlarmList()
{
    // Closing hands the main window back (the dependent-window guard
    // enables and focuses it, whichever way the list goes away).
    close();
}

looksafekucuen* openAlarmList(HolderKind kind)
{
    auto* list = qobject_cast<looksafekucuen*>(shell::openDependentWindow(QStringLiteral("looksafekucuen")));
    // The cast gives null when no window of this type came back; the caller then gets null and no
    // column is touched.
    if (list) list->setHolderColumn(kind);
    return list;
}

} // namespace stock
