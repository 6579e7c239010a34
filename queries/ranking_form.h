// ranking_form: the one window design of the rankings. A member
// (RankingMember) names its kind source, labels, messages and the points
// where it differs; the window builds the combined criteria, runs the
// line-query runner with all of them at once, shows the work table in one
// of ten orders (all rows or the first N with ties), its totals and, where
// the kind has one, the party of the current line.
#pragma once

#include "platform/msgbox/msgbox.h"
#include "platform/report/control.h"
#include "queries/party_panel.h"
#include "queries/ranking.h"

#include <QHash>
#include <QWidget>

class QAction;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolBar;

namespace db {
class DbError;
class QueryModel;
}

namespace queries {

class ranking_form : public QWidget {
    Q_OBJECT
public:
    explicit ranking_form(const RankingMember& member, QWidget* parent = nullptr);

    const RankingMember& member() const { return member_; }
    QAction* toolbarButton(const QString& key) const;

public slots:
    void vRunRanking();
    void vPrintCombinedQuery();
    void vClearQueryCriteria();

protected:
    bool event(QEvent* e) override;

private:
    QWidget* buildCriteria();
    QComboBox* addCombo(QFormLayout* form, const QString& label, const QString& name, const QStringList& items);
    void addDateRow(QFormLayout* form, const QString& label, const QString& name);
    QWidget* buildTopN(QWidget* parent);
    void buildPartyPanel(QLayout* into);
    QStringList list(db::Database& db, const QString& table, const QString& column, ListFill form);
    void Form_Load();
    // Each time the user brings the window back: 全部 with "0" (where the
    // member resets it), the segment columns and the shown party read anew.
    void Form_Activate();
    void Option1_Click();
    void Option2_Click();
    void vSetupSegmentCriteria();
    void vShowGrid();
    void vShowCombinedQueryTotals();
    void vResultGridRowChanged();
    void vRefreshPartyPanel();
    void showError(const db::DbError& e);
    void say(const QString& text, msgbox::Icon icon = msgbox::Icon::None);
    RankingCriteria criteria() const;
    QString text(const QString& name) const;

    const RankingMember& member_;
    LineQueryRunner runner_;
    int sort_ = -1;             // the order in force; none before the first run
    View view_{-1, 0};          // what the grid shows
    bool shown_ = false;        // a completed run's rows are on the grid
    bool boxShown_ = false;     // the next activation is the return from this window's box
    PanelKeys panelKeys_;
    quint64 generation_ = 0;    // of the work table when this window last filled it
    LineQueryRunner::HeadSlots last_run_criteria; // kept by a completed run for the print

    QList<QWidget*> texts_;     // every criterion text box and combo, emptied by 清空
    QHash<QString, QLabel*> comboLabels_; // by combo name, to hide a criterion with its label
    QLabel* labhead = nullptr;
    QComboBox* sortcombo = nullptr;
    QComboBox* jizhangtxt = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* tongjishutxt = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    db::QueryModel* model_ = nullptr;
    QLabel* MonenyLab = nullptr;
    QLabel* amountlab = nullptr;
    QList<QLineEdit*> panelBoxes_;
    QLineEdit* receivingBox_ = nullptr;
    QToolBar* Toolbar2 = nullptr;
    report::ReportControl Report1;
};

// Registers every ranking with the window registry (menus and navigation panel).
void registerRankingWindows();

} // namespace queries
