// Message boxes of the main program. Every box is titled "Olvaro软件"
// unless the caller names another title; a box given no title shows the
// program title "Qirvan". An OK box shows no icon unless the caller names
// one. Questions are Yes/No and the caller goes on unless the answer is No.
//
// Tests install a Script: it answers questions from a queue and records
// every box shown, so no real dialog ever opens under test. Without a script
// a box goes to the presenter the program set (dialogs.h draws real ones);
// with neither it is logged and a question gets No. This header and its
// library need no widgets, so logic libraries may show boxes.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace msgbox {

inline const QString kTitle = QStringLiteral("Olvaro软件");
inline const QString kProgramTitle = QStringLiteral("Qirvan");

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct Shown {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer answer = Answer::Ok;
    bool unanswered = false; // a question for which the script had no answer
    QString details; // behind the box's details button ("显示详情..."), "" for none
};

Answer show(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
            const QString& title = kTitle, const QString& details = {});

// Who answers a box when no script does.
using Presenter = Answer (*)(const Shown& box);
void setPresenter(Presenter presenter);

// An OK box.
void info(const QString& text, Icon icon = Icon::None, const QString& title = kTitle);
// An OK box that carries no title of its own: it shows the program title.
void untitled(const QString& text, Icon icon = Icon::None);
// An OK box whose technical text stays behind its details button.
void detailed(const QString& text, const QString& details, Icon icon = Icon::Critical, const QString& title = kTitle);
// A failure's text handed back to be shown later (a run's, an import's):
// the next box that shows exactly this text carries `details` behind its
// details button. The last few are kept; each is taken once.
void keepDetails(const QString& text, const QString& details);
// A Yes/No question: true unless the answer is No.
bool ask(const QString& text, Icon icon = Icon::Question, const QString& title = kTitle);

// Answers boxes while it lives (one at a time; the latest installed wins).
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Queues the answer to the next question (a box with more than an OK button).
    void answer(Answer a) { answers_.push_back(a); }
    void answerYes() { answer(Answer::Yes); }
    void answerNo() { answer(Answer::No); }

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    // The text of the last box, or "" when none was shown.
    QString last() const;
    size_t pendingAnswers() const { return answers_.size(); }
    void clear();

    // Called by show(); public so that the runner can use it too.
    Answer take(const Shown& box);

    // What a question with no queued answer gets (recorded as unanswered).
    Answer fallback = Answer::No;
    // Run inside each box's call once it is recorded, while the box counts
    // as up; the call returns when it does. A runner plays there what a real
    // modal box does to the window under it.
    std::function<void()> whileUp;

private:
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    Script* previous_ = nullptr;
};

} // namespace msgbox
