/*
 * Shows stock movement per counter for a barcode and prints it. A query has ReferenceTable rebuild
 * its rows in the main database and then reads them back into the grid; printing works from that
 * stored table, not from the grid. The constructor empties the table, so a query has to run before
 * there are rows to print.
 */
#include "documents/reference.h"

#include "documents/counter_transfer_reference.h"
#include "documents/document_query_form.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/gridcells.h"
#include "shell/guarded.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace documents {

reference::reference(QWidget* parent) : QWidget(parent)
{
    setObjectName("reference");
    setWindowTitle(QStringLiteral("专柜调货参考表"));
    // Qt deletes the window once a close is accepted, so it must be created with new and not be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    auto* Frame2 = new QFrame(this);
    Frame2->setObjectName("Frame2");
    auto* title = new QHBoxLayout(Frame2);
    auto* l_tatail = new QLabel(QStringLiteral("专柜调货参考表"), Frame2);
    l_tatail->setObjectName("l_tatail");
    title->addWidget(l_tatail, 0, Qt::AlignHCenter);
    root->addWidget(Frame2);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("条码"), this));
    barcode = shell::readFullWidthDigits(shell::criterionBox(QStringLiteral("barcode"), this));
    row->addWidget(barcode, 1);
    root->addLayout(row);

    using F = CellFormat;
    // Captions and formats are matched by position: three text columns, then four quantities. A
    // new column needs an entry in both lists and a value at the same place in each row.
    rows_ = new shell::RowsModel({QStringLiteral("条码"), QStringLiteral("专柜号"), QStringLiteral("专柜名称　"),
                                  QStringLiteral("进"), QStringLiteral("销"), QStringLiteral("退"), QStringLiteral("存")},
                                 {F::Text, F::Text, F::Text, F::Quantity, F::Quantity, F::Quantity, F::Quantity}, this);
    DBGrid1 = shell::makeGridView("DBGrid1", rows_, this);
    root->addWidget(DBGrid1, 1);

    Toolbar2 = shell::keyedToolbar(QStringLiteral("Toolbar2"),
                                   {{"sql", "查询", {}, [this] { vBuildReferenceTable(); }},
                                    {"print", "打印", {}, [this] { vPrintReferenceTable(); }},
                                    {"exit", "返回", {}, [this] { vCloseForm(); }}},
                                   this);
    root->addWidget(Toolbar2);
    resize(760, 520);

    // Form_Load: the barcodes of the price list; the last run's rows are gone.
    shell::guarded([&] {
        // The choices come from the product database, while the reference rows live in the main
        // one.
        barcode->addItems(distinctColumnValues(shell::productDb(), "bar", "Barcode", "Barcode ASC"));
        // Filling an empty combo box selects its first item; this blanks the text so that no
        // barcode is preset.
        barcode->setEditText(QString());
        ReferenceTable(shell::mainDb()).clear();
    });
}

void reference::showRows()
{
    std::vector<QVariantList> shown = ReferenceTable(shell::mainDb()).rows();
    QVariantList keys;
    // The keys are plain row positions, so three rows get 0, 1 and 2. They are counted before the
    // move below, which gives the rows away.
    for (size_t i = 0; i < shown.size(); ++i) keys << qint64(i);
    rows_->setRows(std::move(shown), keys);
}

void reference::vBuildReferenceTable()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Building and reading back share one try block, so a database failure in either skips the
        // closing message and leaves the grid's earlier rows in place.
        ReferenceTable(shell::mainDb()).build(barcode->currentText());
        showRows();
    } catch (const db::DbError& e) {
        // Qt stacks override cursors, so each path restores exactly once, and does so before a
        // message appears.
        QApplication::restoreOverrideCursor();
        db::showFailure(db::kQueryFailed, e);
        return;
    }
    QApplication::restoreOverrideCursor();
    msgbox::info(QStringLiteral("查询结束！"));
}

void reference::vPrintReferenceTable()
{
    // The template reads zhuangui_reference as the last query left it; a
    // failing start reports itself, a missing printer says so.
    report::preparePreview(print1, module1().gMainDbPath, shell::programFolder(), QStringLiteral("reference.rpt"));
    print1.start();
}

void reference::vCloseForm() { close(); }

} // namespace documents
