// document_form: the one window design behind every kind of business
// document. The member's descriptor gives its tables, captions, messages
// and grid columns; DocumentService does the data work. The window shows
// the head list, the current document's lines and totals, the entry area
// and the toolbar, and keeps the three modes (browse, new-document entry,
// edit entry). Party, date and lines are written as they are entered.
// The members are defined by role across document_form*.cpp, as grouped below.
#pragma once

#include "documents/document_member.h"
#include "documents/document_service.h"
#include "platform/report/control.h"
#include "shell/rowdelete.h"

#include <QHash>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace db {
class QueryModel;
}
class QToolBar;

namespace shell {
class PriceBox;
class RowsModel;
class FilteredBox;
} // namespace shell

namespace documents {

class sql_frm;

class document_form : public QWidget, public shell::RowDeleteTarget {
    Q_OBJECT
public:
    enum class Mode { Browse, NewEntry, EditEntry };

    explicit document_form(const DocumentFormMember& kind, QWidget* parent = nullptr);
    ~document_form() override;

    const DocumentFormMember& kind() const { return kind_; }
    Mode mode() const { return mode_; }
    bool bEntryMode() const { return bEntryMode_; }
    bool bLineLoaded() const { return bLineLoaded_; }
    // no1 of the current head, 0 when the head list is empty.
    qint64 currentNo1() const;

    QAction* toolbarButton(const QString& key) const;

public slots:
    // Called by other windows: the main window's "删行", the scanned-file
    // import, the price-list picker.
    void vDelColData() override;
    void cmdrefash_Click();
    void barcodetxt_LostFocus();

    // Head operations.
    void vNewDocument();
    void vEditDocument();
    void vSaveDocument();
    void vCancelDocument();
    void vDeleteDocument();
    void vLeaveEntryMode();
    void vCloseForm();
    void vRefreshDocumentList();
    void vPostDocument();
    void vReverseDocument();
    void vPrintDocument();
    void vOpenQueryFrame();

    // Line entry.
    void vAddDocumentLine();
    void vLoadLineForEdit();
    void addbarcodecmd_Click();
    void pandian_Click();

    // Party boxes.
    void Combo_id_LostFocus();
    // The role-1 party box of a kind with two parties.
    void Combo_id1_LostFocus();

protected:
    // Keys and focus of the boxes (document_form_lines.cpp); activation (document_form.cpp).
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Construction and layout (document_form.cpp).
    void buildWindow();
    QWidget* buildEntryFrame();
    void Form_Load();

    // The head list, the current document beside it, the modes (document_form_heads.cpp).
    void filterHeads(HeadFilter filter);
    void loadHeads(HeadFilter filter, std::optional<qint64> select);
    void showHeads(const std::vector<Head>& heads, std::optional<qint64> select);
    // Reads the listed heads again, keeping the list's rows, and appends
    // `added`. It is no listing: each row keeps the listedUpTo it was listed
    // with; the rows added get `addedListedUpTo`.
    void rereadHeads(const std::vector<qint64>& added, std::optional<qint64> select, qint64 addedListedUpTo = 0);
    std::optional<Head> currentHead();
    // The current head as the list shows it (none: the list is empty).
    std::optional<Head> shownHead() const;
    // False, after saying so and showing the list as it now is, when the
    // listed head is no longer that document (another program deleted it).
    bool stillShown();
    qint64 currentLineRowid() const;
    int lineCount() const;
    void vHeadGridRowChanged();
    void vShowDocumentLines();
    void fillLineGrid(qint64 no1);
    void vShowDocumentTotals();
    void vSetupSegmentColumns();
    void vClearEntryBoxes();
    void vApplyReversalRight();
    void applyMode(Mode mode);
    QList<QWidget*> entryWidgets() const;
    void Option1_Click();
    void Option2_Click();

    // Messages, and the toolbar the query frame gives back (document_form_operations.cpp).
    bool showGuard(const Guard& g);
    // A failed write: another program's change is refused with its guard's
    // text and the window shows the document as it now is; any other
    // failure is reported after `what`.
    void reportFailure(const QString& what, const std::exception& e);
    void showDocumentAsItIs();
    void vRestoreBrowseToolbar();

    // Line entry (document_form_lines.cpp).
    LineEntry enteredLine() const;
    // The barcode look-up; onEnter: started by Enter in the box, not by leaving it.
    void vLookUpBarcode(bool onEnter);
    void vClearStockLabels();
    // Empties the line's boxes and the stock figures shown for them.
    void vClearLineBoxes();
    double listPrice();
    void pricetxt_LostFocus();
    void discounttxt_LostFocus();
    void vLineGridRowChanged();
    void vShowLinePopup();

    // Party boxes, and the date and remark written through (document_form_parties.cpp).
    QComboBox* newPartyBox(const QString& name, QWidget* parent);
    // Leaving a party box: false when a typed text was refused.
    bool partyBoxLeft(int role);
    // Enter after a chosen party: on to the second party, or to the barcode.
    void movePastPartyBox(QComboBox* box);
    // The first role whose box is empty (-1: every party is chosen).
    int emptyPartyBox() const;
    void vFillPartyCombo();
    void vShowPartyDetails();
    void datetxt_Change();
    // The remark box is written through, like the date, while the head is open.
    void memotxt_Change();
    bool writeMemo();

    const DocumentFormMember& kind_;
    std::unique_ptr<DocumentService> svc_;
    Mode mode_ = Mode::Browse;
    bool bEntryMode_ = false;
    bool bLineLoaded_ = false;
    qint64 loadedRowid_ = 0;
    bool filling_ = false; // grids being refilled: no row-change handling
    bool closing_ = false;
    bool headShown_ = false; // a head has been current since the window loaded

    QLabel* labhead = nullptr;
    QTableView* DBGrid1 = nullptr; // heads
    QTableView* DBGrid = nullptr;  // lines
    shell::RowsModel* heads_ = nullptr;  // keyed by no1
    QHash<qint64, Head> shownHeads_;     // the heads as heads_ shows them
    db::QueryModel* lines_ = nullptr;    // read a chunk at a time, with each line's rowid
    QLabel* Sumnumlab = nullptr;
    QLabel* SumMonenyLab = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QLabel* Label6 = nullptr;
    QList<QLabel*> Label1; // elements 0, 1, 3 follow the entry modes
    QLabel* notxt = nullptr;
    QLineEdit* Text1 = nullptr;
    QDateEdit* datetxt = nullptr;
    QComboBox* Combo_id = nullptr;
    QComboBox* Combo_id1 = nullptr; // kinds with a role-1 party
    QLineEdit* memotxt = nullptr; // kinds with a remark box
    QFrame* add_frame = nullptr;
    QLineEdit* barcodetxt = nullptr;
    shell::PriceBox* pricetxt = nullptr;
    shell::FilteredBox* amounttxt = nullptr;
    QLineEdit* discounttxt = nullptr; // kinds whose lines keep a discount rate
    QLineEdit* lineMemotxt = nullptr; // kinds whose lines keep a remark (object name memotxt)
    QLabel* lineMemoLabel = nullptr;
    QLabel* amountlab = nullptr;      // the member's two stock figures of the
    QLabel* amountlab1 = nullptr;     // barcode looked up last
    QLabel* PriceLab = nullptr;       // list price of a sales line (kinds that keep one)
    QString shownBarcode_;            // the barcode those figures belong to
    QList<QLabel*> entryLabels; // "条码", "单价", "数量"
    QPushButton* addbarcodecmd = nullptr;
    QPushButton* pandian = nullptr;
    QToolBar* toolbar = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    report::ReportControl Report1;
    sql_frm* sqlFrame = nullptr;
};

} // namespace documents
