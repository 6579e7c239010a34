/*
 * Runs the till sales import from a two-button window and turns its result into a message, closing
 * by itself only after a completed import.
 */
#include "pos/zhuangui_link_posdata.h"

#include "platform/msgbox/msgbox.h"
#include "pos/till_sales_import.h"
#include "shell/connections.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

namespace pos {

zhuangui_link_posdata::zhuangui_link_posdata(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("专柜销售数据接收"));
    auto* row = new QHBoxLayout(this);
    cmdok = new QPushButton(QStringLiteral("接收(&J)"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdcancel = new QPushButton(QStringLiteral("取消(&E)"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    row->addWidget(cmdok);
    row->addWidget(cmdcancel);
    connect(cmdok, &QPushButton::clicked, this, &zhuangui_link_posdata::cmdok_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &zhuangui_link_posdata::cmdcancel_Click);
}

void zhuangui_link_posdata::cmdok_Click()
{
    // run() is called directly in the click handler, so the window does not react until it
    // returns. The cursor is restored before the switch so that no message box appears under the
    // wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TillImportResult r = TillSalesImport(shell::mainDb(), shell::productDb()).run();
    QApplication::restoreOverrideCursor();
    // Without counters, or after a failure, the window stays open, so the user can press the
    // button again once the cause is removed.
    switch (r.status) {
    case TillImportResult::Status::NoCounters:
        msgbox::info(QStringLiteral("导入数据前，须先给专柜建档！"));
        return;
    case TillImportResult::Status::Failed:
        // Rolled back as a whole; the window stays open.
        msgbox::info(r.error, msgbox::Icon::Critical);
        return;
    case TillImportResult::Status::Completed:
        msgbox::info(QStringLiteral("导入完毕！"));
        close();
        return;
    }
}

void zhuangui_link_posdata::cmdcancel_Click() { close(); }

} // namespace pos
