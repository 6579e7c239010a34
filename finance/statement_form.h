// The statement window: the payments recorded against posted documents of
// one kind, narrowed by number, party, payment dates and settlement state,
// with their two totals and a party's details. One class serves every
// statement window; its member declares what differs. What it does to the
// data is the statement service's.
#pragma once

#include "finance/statement_layout.h"
#include "finance/statement_service.h"

#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;

namespace db {
class QueryModel;
}

namespace finance {

class statement_form : public QWidget {
    Q_OBJECT
public:
    explicit statement_form(const StatementMember& member, QWidget* parent = nullptr);

    QAction* toolbarButton(const QString& key) const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    QWidget* buildCriteria(QWidget* parent);
    void Form_Load();
    void vClearPartyDetails();
    void vShowStatementTotals();
    void vStatementGridRowChanged();
    void vClearQueryCriteria();
    void vBuildStatement();
    void showParty(const std::optional<PartyDetails>& party);
    void showResult();

    const StatementMember& member_;
    StatementService service_;
    SettlementGeometry geometry_;

    QLabel* labhead = nullptr;
    QComboBox* nocom = nullptr;
    QComboBox* idcom_name = nullptr;
    QLineEdit* backdatecom = nullptr;
    QLineEdit* prordatecom = nullptr;
    QDateEdit* backdatecom1 = nullptr;
    QDateEdit* backtocombo1 = nullptr;
    QComboBox* jizhangtxt = nullptr;
    QLineEdit* nametxt = nullptr;
    QLineEdit* teletxt = nullptr;
    QLineEdit* addresstxt = nullptr;
    QTableView* DBGrid1 = nullptr;
    db::QueryModel* result_ = nullptr;
    QLabel* monenylabys = nullptr;
    QLabel* monenylabsf = nullptr;
    QToolBar* Toolbar2 = nullptr;
};

} // namespace finance
