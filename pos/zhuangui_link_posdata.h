// zhuangui_link_posdata: the till sales import window ("专柜销售数据接收").
// 接收 runs the import (TillSalesImport) and closes after "导入完毕！";
// 取消 closes it without doing anything.
#pragma once

#include <QWidget>

class QPushButton;

namespace pos {

class zhuangui_link_posdata : public QWidget {
    Q_OBJECT
public:
    explicit zhuangui_link_posdata(QWidget* parent = nullptr);

public slots:
    void cmdok_Click();
    void cmdcancel_Click();

private:
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;
};

} // namespace pos
