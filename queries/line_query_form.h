// line_query_form: the one window design of the line queries. A member
// (LineQueryMember) names its kind source, criterion and template; the
// window builds the criterion's controls, runs LineQueryRunner, shows the
// work table in chunks with its totals and, on the party side, the party of
// the current line.
#pragma once

#include "platform/msgbox/msgbox.h"
#include "platform/report/control.h"
#include "queries/line_query.h"
#include "queries/line_query_member.h"
#include "queries/party_panel.h"

#include <QWidget>

class QAction;
class QBoxLayout;
class QComboBox;
class QDateEdit;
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

class line_query_form : public QWidget {
    Q_OBJECT
public:
    explicit line_query_form(const LineQueryMember& member, QWidget* parent = nullptr);

    const LineQueryMember& member() const { return member_; }
    QAction* toolbarButton(const QString& key) const;

public slots:
    void vRunLineQuery();
    void vPrintCombinedQuery();
    virtual void vClearQueryCriteria();

protected:
    // For a design built on this one: its constructor calls build() once
    // its own members are set, so that the hooks below are its own.
    struct Deferred {};
    line_query_form(const LineQueryMember& member, QWidget* parent, Deferred);
    // Creates the controls, arranges them and loads the window.
    void build();

    // The criterion's controls in frmQuery, then the common ones.
    virtual void buildCriteria(QWidget* frame);
    // Places the title, criteria, grid, panel (or nullptr), totals and toolbar.
    virtual void arrange(QWidget* frmQuery, QWidget* panel, QWidget* totals);
    // The criterion's texts for a run, and those the print's slots take:
    // by default as the last completed run read them.
    virtual CriterionTexts typedTexts() const;
    virtual CriterionTexts textsToPrint() const { return printedTexts_; }
    // Sort, posting state and top N: the same in every member; in a
    // vertical layout each label stays beside its control.
    void buildCommonControls(QWidget* frame, QBoxLayout* rows);
    // The distinct trimmed values of a column for a criterion's list; a
    // failure is shown and gives an empty list.
    QStringList listOf(db::Database& db, const QString& table, const QString& field, const QString& order);
    void say(const QString& text, msgbox::Icon icon = msgbox::Icon::Information);

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    QLabel* labhead = nullptr;
    QTableView* DBGrid1 = nullptr;
    QToolBar* Toolbar2 = nullptr;

private:
    QWidget* buildPartyPanel();
    QWidget* buildTotals();
    void buildToolbar();
    void Form_Load();
    // Each time the user brings the window back: all lines again, N "0",
    // the segment columns and the shown party read anew.
    void Form_Activate();
    void Option1_Click();
    void Option2_Click();
    void vShowGrid();
    void vShowCombinedQueryTotals();
    void vResetQueryForm();
    void vResultGridRowChanged();
    void vRefreshPartyPanel();
    void showError(const db::DbError& e);
    // The texts a run keeps for the print: dates in the system's short form.
    CriterionTexts printTexts() const;

    const LineQueryMember& member_;
    LineQueryRunner runner_;
    View view_;                  // what the grid shows
    QList<QWidget*> criteria_;   // the criterion's controls, in text order
    bool shown_ = false;         // a completed run is on the grid
    bool boxShown_ = false;      // the next activation is the return from this window's box
    PanelKeys panelKeys_;        // the party the panel shows
    quint64 generation_ = 0;     // of the work table when this window last filled it
    CriterionTexts printedTexts_;
    QString printedPosting_, printedSort_;

    QComboBox* sortcombo = nullptr;
    QComboBox* jizhangtxt = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* tongjishutxt = nullptr;
    QSpinBox* UpDown1 = nullptr;
    db::QueryModel* model_ = nullptr;
    QLabel* MonenyLab = nullptr;
    QLabel* amountlab = nullptr;
    QList<QLineEdit*> panelBoxes_;   // id box first
    QLineEdit* receivingBox_ = nullptr; // transfers
    report::ReportControl Report1;
};

// An editable criterion box that takes the typed text as typed (no inline
// completion), its list given, its text empty.
QComboBox* criterionBox(const QString& name, const QStringList& items, QWidget* parent);

// Registers every member with the window registry (menus and navigation panel).
void registerLineQueryWindows();

} // namespace queries
