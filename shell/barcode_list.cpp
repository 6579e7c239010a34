#include "shell/barcode_list.h"

#include "platform/msgbox/msgbox.h"

#include <QComboBox>

namespace shell {

BarcodeList::BarcodeList(QComboBox* barcodeBox, QWidget* parent) : QListWidget(parent), box_(barcodeBox)
{
    setObjectName(QStringLiteral("List1"));
}

void BarcodeList::vAddBarcodeToList()
{
    if (box_->currentText().isEmpty()) {
        msgbox::info(QStringLiteral("请选择条码"), msgbox::Icon::Information);
        return;
    }
    const QString barcode = box_->currentText().trimmed();
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().trimmed() == barcode) {
            msgbox::info(QStringLiteral("此条码已经重复"), msgbox::Icon::Question);
            return;
        }
    addItem(barcode);
    box_->setEditText(QString());
}

void BarcodeList::vRemoveBarcodeFromList()
{
    if (!currentItem() || !currentItem()->isSelected()) {
        msgbox::info(QStringLiteral("请先选择要删除的条码"), msgbox::Icon::Question);
        return;
    }
    delete takeItem(currentRow());
}

QStringList BarcodeList::barcodes() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) out << item(i)->text();
    return out;
}

} // namespace shell
