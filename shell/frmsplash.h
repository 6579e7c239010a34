// The splash window, which also serves as the about box. At start-up its
// 4-second timer hides the splash (kept above every window, it would hide
// what the step shows), runs the start-up step and closes the splash. As
// the about box (gSplashAsAbout) the timer does nothing; a click on the
// logo gives the main window back and closes the splash.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

class frmsplash : public QWidget {
    Q_OBJECT
public:
    explicit frmsplash(QWidget* parent = nullptr);

    void Timer1_Timer();
    void Image1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;
};
