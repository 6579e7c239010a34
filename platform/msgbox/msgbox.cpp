#include "platform/msgbox/msgbox.h"

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace msgbox {

namespace {
Script* gScript = nullptr;

// Draws a box when no script answers; set by useDialogs() in programs that
// have a screen.
Presenter gPresenter = nullptr;

// Without a script or a screen nobody can answer: the box is logged and a
// question is refused, so that the caller does not go on unasked.
Answer unattended(const Shown& box)
{
    qWarning("message box with no one to answer it: %s", qUtf8Printable(box.text));
    return box.buttons == Buttons::Ok ? Answer::Ok : Answer::No;
}

// The details of failures handed back to be shown later, by their text. A
// run may fail on a thread of its own.
QMutex gKeptMutex;
std::vector<std::pair<QString, QString>> gKept;
constexpr std::size_t kKeptAtMost = 8;

QString takeDetails(const QString& text)
{
    QMutexLocker lock(&gKeptMutex);
    for (auto it = gKept.rbegin(); it != gKept.rend(); ++it) {
        if (it->first != text) continue;
        QString details = std::move(it->second);
        gKept.erase(std::next(it).base());
        return details;
    }
    return {};
}
} // namespace

void keepDetails(const QString& text, const QString& details)
{
    if (text.isEmpty() || details.isEmpty()) return;
    QMutexLocker lock(&gKeptMutex);
    gKept.emplace_back(text, details);
    if (gKept.size() > kKeptAtMost) gKept.erase(gKept.begin());
}

Answer show(const QString& text, Buttons buttons, Icon icon, const QString& title, const QString& details)
{
    Shown box;
    box.text = text;
    box.title = title;
    box.buttons = buttons;
    box.icon = icon;
    box.details = details.isEmpty() ? takeDetails(text) : details;
    if (gScript) return gScript->take(box);
    return gPresenter ? gPresenter(box) : unattended(box);
}

void setPresenter(Presenter presenter) { gPresenter = presenter; }

void info(const QString& text, Icon icon, const QString& title) { show(text, Buttons::Ok, icon, title); }

void detailed(const QString& text, const QString& details, Icon icon, const QString& title)
{
    show(text, Buttons::Ok, icon, title, details);
}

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
    if (whileUp) whileUp();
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
