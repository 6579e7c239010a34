// document_query_form: the one combined query design of the document
// kinds. The member's descriptor (QueryKind) gives its kind source and
// captions; CombinedQueryService does the data work. The window holds the
// nine criteria, the result grid over the work table, its totals and the
// toolbar (query, clear, print, back), and keeps the criteria of the last
// run that found heads for the print.
#pragma once

#include "documents/combined_query.h"
#include "documents/query_kind.h"
#include "platform/report/control.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace db {
class QueryModel;
}
class QToolBar;

namespace documents {

class document_query_form : public QWidget {
    Q_OBJECT
public:
    explicit document_query_form(const QueryKind& kind, QWidget* parent = nullptr);

    const QueryKind& kind() const { return kind_; }
    QAction* toolbarButton(const QString& key) const;
    // The criteria of the last run that found heads (what the print shows).
    const QueryCriteria& storedCriteria() const { return stored_; }

public slots:
    void vRunCombinedQuery();
    void vPrintCombinedQuery();
    void vClearQueryCriteria();
    void vCloseForm();

protected:
    bool event(QEvent* e) override;

private:
    void buildWindow();
    void Form_Load();
    void Toolbar2_ButtonClick(const QString& key);
    void vSetupSegmentColumns();
    void vShowCombinedQueryTotals();
    void vShowWorkTable(bool byBarcode);
    QStringList gridFields() const;
    QStringList gridCaptions() const;
    QStringList hiddenFields() const;
    void vFillList(QComboBox* box, const QStringList& values);
    QueryCriteria typedCriteria() const;
    void vResultGridRowChanged();
    void vRefreshPartyPanel(const QString& id);
    // The receiving party's box from work row `row` (-1: emptied).
    void showReceiving(int row);
    // The party id the panel shows for a row of the work table.
    QString rowParty(int row);

    const QueryKind& kind_;
    std::unique_ptr<CombinedQueryService> svc_;
    QueryCriteria stored_;

    QLabel* labhead = nullptr;
    QComboBox* sehaocom = nullptr;
    QComboBox* chimacom = nullptr;
    QComboBox* barcodecom = nullptr;
    QComboBox* Huohaocom = nullptr;
    QComboBox* nocom = nullptr;
    QComboBox* namecom = nullptr;
    QComboBox* namecom1 = nullptr; // the role-1 party criterion, where the member has one
    QLineEdit* receivingBox = nullptr; // a transfer's receiving party, beside the panel
    QLineEdit* datecom = nullptr;
    QDateEdit* datecom1 = nullptr;
    QLineEdit* tocom = nullptr;
    QDateEdit* tocom1 = nullptr;
    QComboBox* jizhangtxt = nullptr;
    QTableView* DBGrid1 = nullptr;
    db::QueryModel* workModel_ = nullptr; // the work table, read a chunk at a time
    QLabel* MonenyLab = nullptr;
    QLabel* amountlab = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QList<QLineEdit*> partyBoxes; // the party panel, when the member has one
    report::ReportControl Report1;
};

// The distinct trimmed non-blank values of a column, in the order the rows
// are read (the lists of the criteria boxes).
QStringList distinctColumnValues(db::Database& db, const QString& table, const QString& field,
                                 const QString& order = QString());

} // namespace documents
