// The counter transfer reference window ("专柜调货参考表"): a barcode box,
// the grid over zhuangui_reference and the toolbar (query, print, back).
#pragma once

#include "platform/report/control.h"

#include <QWidget>

class QComboBox;
class QTableView;
class QToolBar;

namespace shell {
class RowsModel;
}

namespace documents {

class reference : public QWidget {
    Q_OBJECT
public:
    explicit reference(QWidget* parent = nullptr);

public slots:
    void vBuildReferenceTable();
    void vPrintReferenceTable();
    void vCloseForm();

private:
    void showRows();

    QComboBox* barcode = nullptr;
    QTableView* DBGrid1 = nullptr;
    shell::RowsModel* rows_ = nullptr;
    QToolBar* Toolbar2 = nullptr;
    report::ReportControl print1;
};

} // namespace documents
