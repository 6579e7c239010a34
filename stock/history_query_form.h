// The two barcode history windows: the trace of a list of barcodes
// (history_query_allcode) and the trace by colour, size, barcode and
// article name (history_query_new). Both show and print the shared trace
// tables; opening either empties them.
#pragma once

#include "platform/report/control.h"

#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QTableView;
class QToolBar;

namespace db {
class QueryModel;
}

namespace shell {
class BarcodeList;
}

namespace stock {

class history_query_form : public QWidget {
    Q_OBJECT
public:
    enum class Mode { BarcodeList, Segments };
    explicit history_query_form(Mode mode, QWidget* parent = nullptr);

    void vTraceArticleHistory();
    void vClearQueryCriteria();
    // Prints a template over the trace tables; true when it was started.
    bool printTemplate(const QString& name);

private:
    void buildListCriteria(QGroupBox* frame);
    void buildSegmentCriteria(QGroupBox* frame);
    void showResults();
    QAction* key(const char* name) const;

    Mode mode_;
    QLabel* labhead = nullptr;
    QComboBox* barcodecom = nullptr;
    shell::BarcodeList* List1 = nullptr;
    QComboBox *sehaocom = nullptr, *chimacom = nullptr, *Huohaocom = nullptr;
    QGroupBox* Frame2 = nullptr; // the list trace's print choice
    QToolBar* Toolbar2 = nullptr;
    QTableView *DBGrid1 = nullptr, *detail = nullptr;
    db::QueryModel *totals_ = nullptr, *parties_ = nullptr;
    report::ReportControl print1;
};

} // namespace stock
