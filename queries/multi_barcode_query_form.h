// multi_barcode_query_form: the line-query window over a list of barcodes.
// It adds the barcode list and its own arrangement (title band, criteria on
// the left with the toolbar at their foot, the party panel above the grid,
// totals below); run, sort, top N, totals, panel and print are the line
// query's.
#pragma once

#include "queries/line_query_form.h"
#include "queries/multi_barcode_member.h"

class QListWidget;
class QToolButton;

namespace queries {

class multi_barcode_query_form : public line_query_form {
    Q_OBJECT
public:
    explicit multi_barcode_query_form(const MultiBarcodeMember& member, QWidget* parent = nullptr);

public slots:
    void vClearQueryCriteria() override;

protected:
    void buildCriteria(QWidget* frame) override;
    void arrange(QWidget* frmQuery, QWidget* panel, QWidget* totals) override;
    // The run takes the items as listed; the print takes them as they
    // stand when it prints.
    CriterionTexts typedTexts() const override;
    CriterionTexts textsToPrint() const override { return typedTexts(); }

private:
    void cmdNext_Click();
    void cmdPre_Click();

    const MultiBarcodeMember& barcodeMember_;
    QComboBox* barcodecom = nullptr;
    QListWidget* List1 = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdPre = nullptr;
};

// Registers every member with the window registry (menus and navigation panel).
void registerMultiBarcodeWindows();

} // namespace queries
