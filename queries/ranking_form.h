// ranking_form: the one window design of the rankings. A member
// (RankingMember) names its kind source, labels, messages and the points
// where it differs; the window builds the combined criteria, runs the
// line-query runner with all of them at once, shows the work table in one
// of ten orders (all rows or the first N with ties), its totals and, where
// the kind has one, the party of the current line (query_result_form).
#pragma once

#include "queries/query_result_form.h"
#include "queries/ranking.h"

#include <QHash>

class QFormLayout;

namespace queries {

class ranking_form : public query_result_form {
    Q_OBJECT
public:
    explicit ranking_form(const RankingMember& member, QWidget* parent = nullptr);

    const RankingMember& member() const { return member_; }

public slots:
    void vRunRanking();
    void vClearQueryCriteria() override;

private:
    QWidget* buildCriteria();
    QComboBox* addCombo(QFormLayout* form, const QString& label, const QString& name, const QStringList& items);
    void addDateRow(QFormLayout* form, const QString& label, const QString& name);
    QWidget* buildTopNFrame(QWidget* parent);
    QStringList list(db::Database& db, const QString& table, const QString& column, ListFill form);
    void runQuery() override { vRunRanking(); }
    void fillPrintTables() override;
    void Form_Load();
    // The segment criteria are read anew with the rest.
    void Form_Activate() override;
    void vSetupSegmentCriteria();
    RankingCriteria criteria() const;
    QString text(const QString& name) const;

    const RankingMember& member_;
    int sort_ = -1;             // the order in force; none before the first run
    LineQueryRunner::HeadSlots last_run_criteria; // kept by a completed run for the print

    QList<QWidget*> texts_;     // every criterion text box and combo, emptied by 清空
    QHash<QString, QLabel*> comboLabels_; // by combo name, to hide a criterion with its label
};

// Registers every ranking with the window registry (menus and navigation panel).
void registerRankingWindows();

} // namespace queries
