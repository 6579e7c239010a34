/*
 * Builds the editable barcode box and edits the list beside it: addTypedBarcode trims the box's
 * text and passes it to vAddBarcodeToList, which refuses duplicates. The list widget itself is the
 * only store, so listedBarcodes reads the entries back in display order.
 */
#include "stock/barcode_list.h"

#include "platform/msgbox/msgbox.h"

#include <QComboBox>
#include <QListWidget>

namespace stock {

QComboBox* criterionCombo(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    return c;
}

void addTypedBarcode(QListWidget* list, QComboBox* box)
{
    // Tested before trimming, so three blanks pass and become an empty entry; a second try then
    // counts as a duplicate.
    if (box->currentText().isEmpty()) {
        msgbox::info(QStringLiteral("请选择条码"));
        return;
    }
    vAddBarcodeToList(list, box, box->currentText().trimmed());
}

void vAddBarcodeToList(QListWidget* list, QComboBox* box, const QString& barcode)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == barcode) {
            msgbox::info(QStringLiteral("此条码已经重复"), msgbox::Icon::Question);
            return;
        }
    list->addItem(barcode);
    box->setEditText(QString());
}

void removeSelectedBarcode(QListWidget* list)
{
    if (!list->currentItem() || !list->currentItem()->isSelected()) {
        msgbox::info(QStringLiteral("请先选择要删除的条码"), msgbox::Icon::Question);
        return;
    }
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete list->takeItem(list->currentRow());
}

QStringList listedBarcodes(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

} // namespace stock
