// query_result_form: the result half the query windows share. It holds the
// runner over the kind's work table, shows that table in the grid with its
// totals and, where the kind has one, the party of the current line; it
// offers the top-N, sort and posting controls, the toolbar and the print
// launch. A window design derives from it and adds its criteria and run.
#pragma once

#include "platform/msgbox/msgbox.h"
#include "platform/report/control.h"
#include "queries/line_query.h"
#include "queries/party_panel.h"

#include <QWidget>

#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolBar;

namespace db {
class Database;
class DbError;
class QueryModel;
}

namespace queries {

// What the result half takes from a window's declaration.
struct ResultSetup {
    QString window, caption;
    const KindSource& source;
    std::optional<MoneyRule> money;  // totals by this rule instead of the source's
    QString reportTemplate;
    bool resetTopNOnActivate = true; // the user's return brings back 全部 with "0"
    QString panelIdLabel;            // the panel's first label where not the source's
};

class query_result_form : public QWidget {
    Q_OBJECT
public:
    QAction* toolbarButton(const QString& key) const;

public slots:
    void vPrintCombinedQuery();
    virtual void vClearQueryCriteria() = 0;

protected:
    query_result_form(const ResultSetup& setup, QWidget* parent);

    // The parts a design places itself: the grid (DBGrid1 over model_), the
    // party panel (nullptr where the kind has none), the totals, the toolbar
    // whose run key calls runQuery(), the top-N controls in line order (全部,
    // 前, N, arrows, "位"), and the sort and posting boxes.
    void buildGrid();
    QWidget* buildPartyPanel();
    QWidget* buildTotals();
    void buildToolbar(const QString& runCaption, const QString& clearCaption, const QString& clearTip);
    QList<QWidget*> buildTopN(QWidget* parent);
    void buildSortAndPosting(QWidget* parent);

    virtual void runQuery() = 0;
    // Fills the print tables from the last completed run.
    virtual void fillPrintTables() = 0;
    // The panel's party id for a row's key: the key itself, or the party of
    // the row's head where the panel finds its party through the head.
    QString panelPartyId(const QString& key);
    // Each time the user brings the window back: 全部 with "0" (where the
    // window resets it), the segment columns and the shown party read anew.
    virtual void Form_Activate();

    // The work table emptied and shown so at load.
    void showEmptyWorkTable();
    // The work table as a run just filled it, in `view`.
    void showRun(const View& view);
    void vShowGrid();
    void vShowCombinedQueryTotals();
    void vResultGridRowChanged();
    void followFirstRow();
    bool currentRowKeys(std::optional<PanelKeys>& row);
    void vRefreshPartyPanel();
    // The panel empty, whatever the grid shows.
    void clearPartyPanel();
    void Option1_Click();
    void Option2_Click();

    // The distinct trimmed values of a column for a criterion's list; a
    // failure is shown and gives an empty list.
    QStringList listOf(db::Database& db, const QString& table, const QString& field, const QString& order);
    void say(const QString& text, msgbox::Icon icon = msgbox::Icon::None);
    void showError(const db::DbError& e);
    bool event(QEvent* e) override;

    const KindSource& source_;
    LineQueryRunner runner_;
    View view_;                 // what the grid shows
    bool shown_ = false;        // a completed run's rows are on the grid
    bool boxShown_ = false;     // the next activation is the return from this window's box
    PanelKeys panelKeys_;       // the party the panel shows
    quint64 generation_ = 0;    // of the work table when this window last filled it

    QLabel* labhead = nullptr;
    QTableView* DBGrid1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QComboBox* sortcombo = nullptr;
    QComboBox* jizhangtxt = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* tongjishutxt = nullptr;
    QSpinBox* UpDown1 = nullptr;
    db::QueryModel* model_ = nullptr;

private:
    const QString reportTemplate_;
    const bool resetTopNOnActivate_;
    const QString panelIdLabel_;

    QLabel* MonenyLab = nullptr;
    QLabel* amountlab = nullptr;
    QList<QLineEdit*> panelBoxes_;      // id box first
    QLineEdit* receivingBox_ = nullptr; // transfers
    bool showingQuery_ = false; // a query sets its first row: followFirstRow, not the row rule
    report::ReportControl Report1;
};

} // namespace queries
