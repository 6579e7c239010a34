/*
 * Lists barcode, name and cost from the price list and hands the current row's barcode to the
 * purchase window. The constructor builds the controls, takes input away from the main window and
 * loads the rows last, when the grid exists. A choice fills the barcode box, gives the main window
 * its input back, calls the purchase window's handler and closes; going back only restores the
 * input and closes. Closing also deletes the window.
 */
#include "masterdata/addbarcode.h"

#include "masterdata/price_list.h"
#include "masterdata/window_parts.h"
#include "shell/connections.h"
#include "shell/formats.h"
#include "shell/windowregistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

addbarcode::addbarcode(QWidget* purchaseWindow, QWidget* parent) : QWidget(parent), purchase_(purchaseWindow)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("addbarcode"));
    setWindowTitle(QStringLiteral("选择条码"));
    auto* outer = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("条码查找表"), this);
    outer->addWidget(caption);
    DBGrid1 = listGrid({"条码", "名称", "成本价格"}, &model_, this, {CellFormat::Text, CellFormat::Text, CellFormat::Money});
    outer->addWidget(DBGrid1, 1);
    auto* row = new QHBoxLayout;
    auto* Command1 = new QPushButton(QStringLiteral("确定(&Q)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* Command2 = new QPushButton(QStringLiteral("返回(&E)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    row->addWidget(Command1);
    row->addWidget(Command2);
    row->addStretch(1);
    outer->addLayout(row);
    connect(Command1, &QPushButton::clicked, this, &addbarcode::vChooseBarcode);
    connect(Command2, &QPushButton::clicked, this, &addbarcode::Command2_Click);
    // A double click on a row chooses it, as 确定 does.
    connect(DBGrid1, &QTableView::doubleClicked, this, &addbarcode::vChooseBarcode);
    resize(320, 300);
    // The main window takes no input while the chooser is open, and gets it
    // back however the chooser closes.
    shell::makeDependent(this);
    Form_Load();
}

void addbarcode::Form_Load()
{
    PriceList list(shell::productDb(), shell::mainDb());
    for (const PriceRow& r : list.rows({PriceListQuery::Order::Barcode, std::nullopt})) {
        // A blank stored cost stays an empty cell, so that it cannot be read as a cost of zero.
        const QString cost = r.costprice.trimmed().isEmpty() ? QString() : fmtMoney(numVal(r.costprice));
        model_->appendRow({new QStandardItem(r.barcode), new QStandardItem(r.name), new QStandardItem(cost)});
    }
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
}

void addbarcode::vChooseBarcode()
{
    QLineEdit* box = purchase_ ? purchase_->findChild<QLineEdit*>(QStringLiteral("barcodetxt")) : nullptr;
    // The box is null when the purchase window is gone or has no such child, and the row is -1
    // when nothing is current; the box then keeps its text.
    if (const int r = DBGrid1->currentIndex().row(); box && r >= 0)
        box->setText(model_->index(r, 0).data().toString().trimmed());
    enableMainWindow();
    // Called by name, so the method must be invokable. It runs after the box is filled and the
    // main window takes input again.
    if (purchase_) QMetaObject::invokeMethod(purchase_, "barcodetxt_LostFocus");
    close();
}

void addbarcode::Command2_Click()
{
    enableMainWindow();
    close();
}

void addbarcode::enableMainWindow()
{
    if (QWidget* m = shell::mainWindow()) m->setEnabled(true);
}

} // namespace masterdata
