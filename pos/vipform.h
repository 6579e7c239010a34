// VipForm: the VIP card register ("VIP系统 B1.02"): the card list, the
// entry frame in its three modes (add, edit, query), today's birthday list
// and the way to the purchase records. The rules live in vip_register.h.
#pragma once

#include "pos/vip_register.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class QueryModel;
}

namespace pos {

class VipForm : public QWidget {
    Q_OBJECT
public:
    explicit VipForm(QWidget* parent = nullptr);

    int mEntryMode = 0; // 1 add, 2 edit, 3 query

public slots:
    void cmdadd_Click();
    void cmdedit_Click();
    void cmdsql_Click();
    void cmdok_Click();
    void cmdcancel_Click();
    void cmddel_Click();
    void cmdbuy_Click();
    void cmdexit_Click();
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEntryFrame();
    void vClearVipEntry();
    void vShowVipRecord();
    void saveCard();
    void runQuery();
    void refreshList();
    void setListEnabled(bool enabled);
    void showRanges(bool shown);
    VipCard entered() const;
    QLineEdit* box(const QString& name) const;
    qint64 currentNo() const;

    VipCard read_; // the card the edit boxes were filled from
    VipListQuery query_;
    db::QueryModel* list_ = nullptr;
    db::QueryModel* birthdays_ = nullptr;
    QTableView *DBGrid1 = nullptr, *DBGrid2 = nullptr;
    QWidget* Frame3 = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame4 = nullptr;
    QList<QPushButton*> buttons_;
    QComboBox* sextxt = nullptr;
    QList<QLineEdit*> boxes_;
    QList<QWidget*> rangeParts_;
    QPushButton *cmdok = nullptr, *cmdcancel = nullptr;
};

} // namespace pos
