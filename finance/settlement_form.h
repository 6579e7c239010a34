// The settlement window: the posted documents of one kind on the left, the
// payments of the current document's group on the right with the group's
// due and paid totals, a payment entry, settling, and a query frame. One
// class serves every settlement window; its member declares what differs.
// What it does to the data is the settlement service's.
#pragma once

#include "finance/settlement_layout.h"
#include "finance/settlement_service.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;

namespace db {
class QueryModel;
}

namespace finance {

class settlement_form : public QWidget {
    Q_OBJECT
public:
    explicit settlement_form(const SettlementMember& member, QWidget* parent = nullptr);
    ~settlement_form() override;

    QAction* toolbarButton(const QString& key) const;
    // Runs the operation of a toolbar key; keys compare exactly, and a key
    // without an operation here ("print", "chonghong", unknown) does nothing.
    void Toolbar1_ButtonClick(const QString& key);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void buildEntryFrame();
    void buildQueryFrame();
    void applyFontsAndFocusOrder();
    void Form_Load();

    // The document list.
    // Which row becomes current after a load: the first, the last, or the
    // one with a given number.
    enum class Current { First, Last, Number };
    void loadDocuments(const Source& s, Current current, const QString& number = {});
    void showOption(ListOption option);
    void vRefreshDocumentList();
    int currentDocument() const; // -1 when none
    QVariant documentField(const QString& field) const;
    int seekDocument(const QString& table1);
    void vShowDocumentPayments();
    enum class SettleStep { Done, Cancelled, TotalsChanged };
    SettleStep settleAsShown(const QString& number);
    void showPayments(std::vector<QVariantList> payments);
    void showPaymentsOrFail();

    // The entry.
    void vSetBrowseButtons();
    void vSetEditButtons();
    void vLockPaymentEntry();
    void vUnlockPaymentEntry();
    void vAddPayment();
    void vCancelPaymentEntry();
    void vSavePayment();
    // Steps after the confirmation: the amount checks, then the write.
    void saveEntry();
    void closeEntry();
    void vEditPayment();
    void vDeletePayment();
    std::optional<qint64> chosenPayment() const;
    void vSettleDocuments();
    void showChangedMeanwhile(const ChangedMeanwhile& e);
    void vCloseForm();

    // The query frame.
    void vOpenQueryFrame();
    void queryokcmd_Click();
    void querycancelcmd_Click();

    const SettlementMember& member_;
    SettlementService service_;
    Source listSource_;
    GroupTotals totals_;
    bool mIsAdding = false;
    QString mHeadNo1;
    QString mHeadPartyId;
    qint64 editRowid_ = -1; // the payment row an edit loaded
    PaymentRow editRow_;    // and what it held then
    bool quiet_ = false;    // a reload by code, not a row chosen
    SettlementGeometry geometry_;

    QWidget* Frame1 = nullptr;
    QWidget* Frame3 = nullptr;
    QLabel* labhead = nullptr;
    QTableView* dj_grid = nullptr;
    QTableView* yfk_grid = nullptr;
    db::QueryModel* documents_ = nullptr;
    db::QueryModel* payments_ = nullptr;
    QGroupBox* Frame4 = nullptr;
    QRadioButton* Op_all = nullptr;
    QRadioButton* op_yjz = nullptr;
    QRadioButton* op_wjz = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* cb_oldnum = nullptr;
    QComboBox* Cb_type = nullptr;
    QLineEdit* yfje = nullptr;
    QLineEdit* sjje = nullptr;
    QLineEdit* txt_date = nullptr;
    QDateEdit* chdate = nullptr;
    QLineEdit* txtmemo = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* la_sup = nullptr;
    QLabel* lab_yfje = nullptr;
    QLabel* lab_sjje = nullptr;
    QGroupBox* query_frm = nullptr;
    QComboBox* cx_cb_dh = nullptr;
    QLineEdit* txt_query_date = nullptr;
    QDateEdit* datesqltxt1 = nullptr;
    QComboBox* cb_saler = nullptr;
};

} // namespace finance
