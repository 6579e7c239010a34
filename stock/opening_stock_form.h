// opening_stock_form: the one window of the opening-stock entry design. An
// OpeningStockMember names the side; the window keeps the staging list in a
// grid with its totals, the entry and query frames, the import and the
// carry into stock.
#pragma once

#include "stock/opening_stock_service.h"

#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;

namespace db {
class QueryModel;
}

namespace stock {

class opening_stock_form : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool cmdbl1 MEMBER cmdbl1)
public:
    explicit opening_stock_form(const OpeningStockMember& member, QWidget* parent = nullptr);

    const OpeningStockMember& member() const { return m_; }
    QAction* toolbarButton(const QString& key) const;

    bool cmdbl1 = false; // true while the entry frame adds rows

public slots:
    // Every staging row again (the import calls it back).
    void cmdreflash_click();
    void vBeginAddEntry();
    void vBeginEditEntry();
    void vDeleteEntry();
    void vOpenQueryFrame();
    void vImportCollectorData();
    void vTransferOpeningStock();
    void cmdok_Click();
    void cmdcancel_Click();
    void sqlcmd_Click();
    void sqlcancel_Click();
    void barcodecom_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void vShowOpeningTotals();
    void setToolbar(bool enabled);
    OpeningStock::ShownRow shownRow(int row) const;

    const OpeningStockMember& m_;
    OpeningStock service_;
    StagingFilter filter_;
    std::optional<OpeningStock::ShownRow> editedRow_; // the grid's row the edit began on

    QLabel* labhead = nullptr;
    QTableView* DBGrid1 = nullptr;
    db::QueryModel* model_ = nullptr;
    QLabel *SumAmountLab = nullptr, *SumMonenyLab = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QComboBox *barcodecom = nullptr, *namecom = nullptr;
    QLineEdit *pricetxt = nullptr, *amounttxt = nullptr;
    QGroupBox* sqlfrm = nullptr;
    QComboBox *barcodecom1 = nullptr, *namecom2 = nullptr;
};

void registerOpeningStockWindows();

} // namespace stock
