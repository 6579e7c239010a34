/*
 * Shows a small window that ends in one of two ways, chosen by the gSplashAsAbout flag in
 * module1(). With the flag clear, the timer started by the constructor runs the start-up step and
 * closes the window; with it set, a click on the logo does the closing. The flag is read when the
 * timer fires or the click comes, not at construction, and closeEvent clears it.
 */
#include "shell/frmsplash.h"

#include "shell/module1.h"
#include "shell/startup.h"
#include "shell/windowregistry.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

frmsplash::frmsplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Qirvan"));
    setStyleSheet(QStringLiteral("frmsplash{background:white;border:1px solid #404040}"));
    // A plain QWidget subclass paints a style sheet's background and border only with this
    // attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);

    Image1 = new QLabel(QStringLiteral("Qirvan"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("font-size:40px;font-weight:bold;color:#1f4e9a;padding:24px"));
    // A QLabel has no clicked signal, so eventFilter turns its mouse release into Image1_Click.
    Image1->installEventFilter(this);
    layout->addWidget(Image1);

    auto* product = new QLabel(QStringLiteral("服装进销存管理系统"), this);
    product->setObjectName(QStringLiteral("lblProductName"));
    product->setAlignment(Qt::AlignCenter);
    product->setStyleSheet(QStringLiteral("font-size:18px"));
    layout->addWidget(product);

    auto* version = new QLabel(QStringLiteral("Tovalin 1.0    Olvaro软件"), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    resize(420, 240);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(4000);
    connect(Timer1, &QTimer::timeout, this, &frmsplash::Timer1_Timer);
    Timer1->start();
}

void frmsplash::Timer1_Timer()
{
    // The timer is single-shot, so once this returns no later shot runs the start-up step.
    if (module1().gSplashAsAbout) return;
    // The splash is kept above every window: what the start-up step opens
    // or tells (a set list that cannot be opened) would come up under it.
    hide();
    shell::runStartupStep();
    close();
}

void frmsplash::Image1_Click()
{
    Module1& m = module1();
    if (!m.gSplashAsAbout) return;
    if (QWidget* main = shell::mainWindow()) main->setEnabled(true);
    m.gSplashAsAbout = false;
    close();
}

void frmsplash::closeEvent(QCloseEvent* event)
{
    // An about box closed by its close box is no longer the about box.
    module1().gSplashAsAbout = false;
    QWidget::closeEvent(event);
}

bool frmsplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1_Click();
        // The release counts as handled and goes no further; other events take the normal route.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
