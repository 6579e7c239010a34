#include "platform/msgbox/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace msgbox {

namespace {
Script* gScript = nullptr;

QMessageBox::Icon qtIcon(Icon i)
{
    switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Retry: return Answer::Retry;
    default: return Answer::Ok;
    }
}
} // namespace

Answer show(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    Shown box{text, title, buttons, icon};
    if (gScript) return gScript->take(box);

    QMessageBox mb(qtIcon(icon), title, text, qtButtons(buttons), QApplication::activeWindow());
    if (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) mb.setDefaultButton(QMessageBox::Yes);
    return fromQt(mb.exec());
}

void info(const QString& text, Icon icon, const QString& title) { show(text, Buttons::Ok, icon, title); }

void untitled(const QString& text, Icon icon) { show(text, Buttons::Ok, icon, kProgramTitle); }

bool ask(const QString& text, Icon icon, const QString& title)
{
    return show(text, Buttons::YesNo, icon, title) != Answer::No;
}

Script::Script() : previous_(gScript) { gScript = this; }

Script::~Script() { gScript = previous_; }

Answer Script::take(const Shown& box)
{
    Shown rec = box;
    if (box.buttons == Buttons::Ok) {
        rec.answer = Answer::Ok;
    } else if (!answers_.empty()) {
        rec.answer = answers_.front();
        answers_.pop_front();
    } else {
        rec.answer = fallback;
        rec.unanswered = true;
    }
    shown_.push_back(rec);
    return rec.answer;
}

QStringList Script::texts() const
{
    QStringList out;
    for (const Shown& s : shown_) out << s.text;
    return out;
}

QString Script::last() const { return shown_.empty() ? QString() : shown_.back().text; }

void Script::clear()
{
    shown_.clear();
    answers_.clear();
}

} // namespace msgbox
