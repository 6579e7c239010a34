// The stock dialog "库存" of the stock-alarm control: one article's figures,
// the advice with two alarm lamps and a safety stock suggested from the
// article's history. "重新统计" recomputes on the boxes, " 保存退出"
// appends a history record and accepts, "退出" leaves everything as it was.
#pragma once

#include "controls/stockalarm/dialog_state.h"
#include "controls/stockalarm/history.h"

#include <QDialog>
#include <QTimer>
#include <map>

class QLabel;
class QLineEdit;

namespace stockalarm {

class CRudivuzudDlg : public QDialog {
    Q_OBJECT
public:
    // The history record takes its date now, when the dialog is created.
    explicit CRudivuzudDlg(QWidget* parent = nullptr, QDateTime now = QDateTime::currentDateTime());

    // The figures, the history keys and the colour handed over by the control.
    void setUp(const DialogBoxes& boxes, const QString& company, const QString& barcode, std::uint32_t bkDlg);
    const DialogBoxes& boxes() const { return boxes_; }

    // Box by its number in the dialog (201 to 215).
    QLineEdit* box(int id) const;
    bool alarmShown() const { return alarmShown_; }

    // The buttons' actions.
    void OnRestat();
    void OnSaveExit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void showBoxes();
    // Reads every box; false (after asking for an integer) when one does not
    // hold a whole number.
    bool readBoxes();
    void setLamps(bool alarm);
    void animationStep();

    DialogBoxes boxes_;
    QString company_;
    QString barcode_;
    std::uint32_t bkDlg_ = 0;
    CRudivuzudStat record_;
    std::map<int, QLineEdit*> boxById_;
    QLabel* redLamp_ = nullptr;
    QLabel* greenLamp_ = nullptr;
    bool alarmShown_ = false;
    bool initialised_ = false;
    QTimer animation_;
    QSize designed_;
    int step_ = 8;
};

} // namespace stockalarm
