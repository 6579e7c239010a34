/*
 * Lets the user gather barcodes in a list and query by them. A text from the combo box passes
 * addBarcode before it reaches List1, and removeBarcode rules on a removal; a refusal is shown and
 * leaves the list as it was. List1 is the only store, read anew by typedTexts for each caller.
 * buildCriteria must fill the criteria frame before arrange places it beside the inherited grid
 * and totals.
 */
#include "queries/multi_barcode_query_form.h"

#include "queries/multi_barcode_list.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace queries {

multi_barcode_query_form::multi_barcode_query_form(const MultiBarcodeMember& member, QWidget* parent)
    : line_query_form(member, parent, Deferred{}), barcodeMember_(member)
{
    // Called from this constructor's body because, while the base is still being constructed,
    // virtual calls would miss this class's overrides and barcodeMember_ would be unset.
    build();
}

void multi_barcode_query_form::buildCriteria(QWidget* frame)
{
    auto* rows = new QVBoxLayout(frame);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(barcodeMember_.barcodeLabel, frame));
    barcodecom = criterionBox(QStringLiteral("barcodecom"),
                              listOf(shell::productDb(), QStringLiteral("bar"), QStringLiteral("Barcode"),
                                     QStringLiteral("Barcode")),
                              frame);
    shell::readFullWidthDigits(barcodecom);
    line->addWidget(barcodecom, 1);
    rows->addLayout(line);

    auto button = [frame](const char* name, const QString& caption) {
        auto* b = new QToolButton(frame);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(caption);
        return b;
    };
    cmdPre = button("cmdPre", QStringLiteral("删除不需要要查询的条码"));
    cmdNext = button("cmdNext", QStringLiteral("添加需要查询的条码"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPre);
    buttons->addWidget(cmdNext);
    buttons->addStretch();
    rows->addLayout(buttons);
    List1 = new QListWidget(frame);
    List1->setObjectName("List1");
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    rows->addWidget(List1, 1);
    connect(cmdNext, &QToolButton::clicked, this, &multi_barcode_query_form::cmdNext_Click);
    connect(cmdPre, &QToolButton::clicked, this, &multi_barcode_query_form::cmdPre_Click);
    buildCommonControls(frame, rows);
}

void multi_barcode_query_form::arrange(QWidget* frmQuery, QWidget* panel, QWidget* totals)
{
    // The frames keep the names each side has always given them.
    const bool companySide = member().source->layout == Layout::CompanySide;
    auto* root = new QVBoxLayout(this);
    auto* title = new QFrame(this);
    title->setObjectName(companySide ? "Frame4" : "Frame5");
    (new QHBoxLayout(title))->addWidget(labhead, 0, Qt::AlignHCenter);
    root->addWidget(title);

    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    // The cast holds because buildCriteria gave this frame a QVBoxLayout. The toolbar is added
    // last and so ends up below the list.
    auto* criteria = static_cast<QBoxLayout*>(frmQuery->layout());
    criteria->addWidget(Toolbar2);
    frmQuery->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    body->addWidget(frmQuery);
    auto* results = new QVBoxLayout;
    body->addLayout(results, 1);
    if (panel) results->addWidget(panel);
    results->addWidget(DBGrid1, 1);
    totals->setObjectName(companySide ? "Frame2" : "Frame4");
    results->addWidget(totals);
}

CriterionTexts multi_barcode_query_form::typedTexts() const
{
    CriterionTexts items;
    for (int i = 0; i < List1->count(); ++i) items << List1->item(i)->text();
    return items;
}

void multi_barcode_query_form::Form_Activate()
{
    const QAbstractItemModel* rows = DBGrid1->model();
    // Moves to the first row but keeps the column; qMax turns the -1 of a missing current index
    // into column 0. The move comes before the base call, so the panel's keys already follow this
    // row.
    if (member().source->panel.present() && rows && rows->rowCount() > 0)
        DBGrid1->setCurrentIndex(rows->index(0, qMax(0, DBGrid1->currentIndex().column())));
    line_query_form::Form_Activate();
}

void multi_barcode_query_form::cmdNext_Click()
{
    QStringList items = typedTexts();
    const ListRefusal r = addBarcode(items, barcodecom->currentText());
    // A refused barcode stays in the box, since the return comes before the box is cleared.
    if (r.refused()) {
        say(r.message, r.icon);
        return;
    }
    // Relies on addBarcode having appended the accepted text to items.
    List1->addItem(items.last());
    barcodecom->setEditText(QString());
}

void multi_barcode_query_form::cmdPre_Click()
{
    QStringList items = typedTexts();
    const auto selected = List1->selectedItems();
    // With nothing selected the row is -1, which removeBarcode must refuse: the delete below takes
    // selected.first(), and an empty selection has none.
    const ListRefusal r = removeBarcode(items, selected.isEmpty() ? -1 : List1->row(selected.first()));
    if (r.refused()) {
        say(r.message, r.icon);
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list widget.
    delete selected.first();
    // No item stays selected: a second removal needs a new choice.
    List1->clearSelection();
    List1->setCurrentRow(-1);
}

void multi_barcode_query_form::vClearQueryCriteria()
{
    barcodecom->setEditText(QString());
    if (!barcodeMember_.clearKeepsList) List1->clear();
}

void registerMultiBarcodeWindows()
{
    // The factory and the windows it makes hold references to m, so the sequence behind
    // multiBarcodeMembers() must outlive them.
    for (const auto& m : multiBarcodeMembers())
        shell::registerWindow(m.window, [&m] { return new multi_barcode_query_form(m); });
}

} // namespace queries
