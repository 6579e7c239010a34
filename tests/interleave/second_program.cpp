// The second program of the interleaving test: chooses the account set as
// Tovalin does, runs one operation of the table to its end with every
// question answered Yes, and prints its outcome as one line.
//
//   interleave_second_program PROGRAM_FOLDER SET OPERATION
#include "tests/interleave/operations.h"

#include "accounts/account_sets.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "testkit/writes_seen.h"

#include <QApplication>
#include <iostream>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testkit::recordWritesSeen(QString::fromLocal8Bit(argv[0]));
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) return 64;
    const interleave::Operation* op = interleave::findOperation(args[2]);
    if (!op) return 64;
    interleave::setProgram(2);
    msgbox::Script boxes;
    boxes.fallback = msgbox::Answer::Yes;
    interleave::Outcome out;
    shell::setProgramFolder(args[0]);
    interleave::setServerSet(args[1]);
    // The chooser's way in: a set it cannot enter is refused with its text.
    // The POS server opens the product file its settings name instead.
    const QString refused = op->ofServer ? QString() : accounts::AccountSets(shell::baseDb(), args[0]).choose(args[1]);
    if (refused.isEmpty()) {
        interleave::preparePrinting(args[0] + QStringLiteral("/printed-2"));
        out = op->run();
    } else {
        out = interleave::Outcome::refused(QStringLiteral("choosing the set: ") + refused);
    }
    std::cout << out.toLine().toStdString() << std::endl;
    shell::closeDatabases();
    return 0;
}
