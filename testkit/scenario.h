// The scenario runner: plain-text scripts of user steps run on a fresh
// program folder (see SCENARIOS.md for the language). It prints one line per
// failed step and closes with "N passed, N failed".
//
// Verbs are registered by name (one or more words); the runner picks the
// longest registered verb a step begins with, so other libraries add verbs
// ("expect report") without touching the runner.
#pragma once

#include "testkit/fixture.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class QMenu;
class QTextStream;

namespace db {
class Database;
}

namespace testkit {

class ScenarioContext {
public:
    // A new program folder, account set and logged-in administrator; every
    // window closed.
    void fresh();
    Fixture& fixture() { return *fixture_; }
    // "main", "product" or "base".
    db::Database& database(const QString& name);

    // Messages and questions shown that no `expect message` has taken yet.
    std::vector<msgbox::Shown> untakenMessages() const;
    msgbox::Shown takeMessage();
    void answer(msgbox::Answer a, int line);

    // Called by a verb while a pop-up menu its step opened is up: the runner
    // lets the next step choose one of its items then.
    std::function<void(QMenu*)> popupOpened;

    // Runner bookkeeping (not for verbs).
    int consumedAnswerLines(std::vector<int>* lines); // answers used since last call
    std::vector<int> dropPendingAnswers();            // answers never used (before the world is replaced)
    std::vector<msgbox::Shown> unansweredSince(size_t* seen) const;

private:
    std::unique_ptr<Fixture> fixture_;
    size_t taken_ = 0;
    std::deque<int> answerLines_;
};

// A verb gets the text after its words. It fails the step by throwing
// StepError (testkit/windows.h).
using VerbHandler = std::function<void(ScenarioContext&, const QString& argument)>;
void registerScenarioVerb(const QString& verb, VerbHandler handler);

// Helpers for verbs: split an argument into words, "quoted text" counting as
// one word (with \" and \\ inside), and check the number of words.
QStringList splitArguments(const QString& argument);
QStringList expectArguments(const QString& argument, int count, const char* form);

// Runs the files in order, each on a fresh world, writes the report to
// `out` and returns the process exit code (0 only when nothing failed).
int runScenarioFiles(const QStringList& files, QTextStream& out);

} // namespace testkit
