// line_query_form: the one window design of the line queries. A member
// (LineQueryMember) names its kind source, criterion and template; the
// window builds the criterion's controls, runs LineQueryRunner, shows the
// work table in chunks with its totals and, on the party side, the party of
// the current line (query_result_form).
#pragma once

#include "queries/line_query_member.h"
#include "queries/query_result_form.h"
#include "shell/entry_boxes.h"

class QBoxLayout;
class QComboBox;

namespace queries {

class line_query_form : public query_result_form {
    Q_OBJECT
public:
    explicit line_query_form(const LineQueryMember& member, QWidget* parent = nullptr);

    const LineQueryMember& member() const { return member_; }

public slots:
    void vRunLineQuery();
    void vClearQueryCriteria() override;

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

    // The focus leaving the grid refreshes the panel where the member asks.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void runQuery() override { vRunLineQuery(); }
    void fillPrintTables() override;
    void Form_Load();
    void vResetQueryForm();
    // The texts a run keeps for the print: dates in the system's short form.
    CriterionTexts printTexts() const;

    const LineQueryMember& member_;
    QList<QWidget*> criteria_;   // the criterion's controls, in text order
    CriterionTexts printedTexts_;
    QString printedPosting_, printedSort_;
};

using shell::criterionBox;

// Registers every member with the window registry (menus and navigation panel).
void registerLineQueryWindows();

} // namespace queries
