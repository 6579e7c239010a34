// The operations two programs run on one account set, each as its window
// runs it: the reads the window makes before it acts, its questions (asked
// through msgbox, so a script answers them and the test may pause there),
// and the service calls it makes. The test process runs an operation as
// the first program; second_program runs one as the second. Both start
// from the world seed() makes.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace interleave {

// What a program's clerk was left with: the operation went through
// ("done"), was refused with a text of the program's own ("refused"), or
// failed with an error ("failed": never right). `shown` is what the
// window shows of the result (a grid, its totals, its print); `asked` the
// questions whose answer decides what is stored.
struct Outcome {
    QString status = QStringLiteral("done");
    QString text;
    QString shown;
    QStringList asked;

    static Outcome refused(const QString& text) { return {QStringLiteral("refused"), text, {}, {}}; }
    static Outcome failed(const QString& text) { return {QStringLiteral("failed"), text, {}, {}}; }
    bool operator==(const Outcome&) const = default;

    QString toLine() const;
    static Outcome fromLine(const QString& line);
    QString describe() const;
};

struct Operation {
    QString name;
    std::function<Outcome()> run;
    // The operation changes a set's list or folders (the file comparison
    // then covers the whole program folder).
    bool ofSets = false;
    // The operation is the POS server's, not Tovalin's: a second program
    // running it opens the set's files as the server does, without
    // choosing the set.
    bool ofServer = false;
    // The operation writes no file, only this program's own copies (a
    // query): it never waits for another program's write, and what it shows
    // may be of a snapshot from before the second program's change.
    bool reads = false;
    // The operation also reads through connections it opens itself (the
    // server's read of what a 传输 approved): their statements are pause
    // points too.
    bool opensConnections = false;
};

// Which program runs the operations of this process (1 or 2): where the
// two ask for different things (a query's criteria, a set's new name).
void setProgram(int number);
// The account set the POS server's operations write into.
void setServerSet(const QString& setName);
// Prints as the test's fixture prints: headless, into PDF files in `folder`.
void preparePrinting(const QString& folder);

const std::vector<Operation>& operations();
const Operation* findOperation(const QString& name);

// The world every pair starts from, written into the entered set: three
// articles in stock, an entered purchase of one line, a posted purchase of
// two with 10.00 of its 50.00 paid, a delivery to counter 7 and a transfer
// from counter 7 to counter 8 each entered and posted, and a second
// account set.
void seed();

// The tables whose rows are scratch (refilled by every run) and so not
// part of what a run stores.
bool isScratchTable(const QString& table);

} // namespace interleave
