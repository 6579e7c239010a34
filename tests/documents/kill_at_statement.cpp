// A second program for the kill tests: enters an account set as Tovalin does,
// posts or reverses one document through DocumentService as the window does,
// and kills itself with SIGKILL as its connections begin their n-th SQL
// statement (0: never; below 0: never, and the statements begun are
// written to stderr one a line, the n-th on line n). Prints the statements begun and exits 0 when the
// operation is done; exits 3 when it was refused (a document already posted).
//
//   kill_at_statement PROGRAM_FOLDER SET KIND post|reverse|delete NO1 N
//   KIND: transfer (the counter transfer), delivery (to a counter), or any
//   member's head table
//
// It also stands in for another program that holds both files' write lock:
//
//   kill_at_statement PROGRAM_FOLDER SET hold MS
//
// takes the lock, prints "held", keeps it MS milliseconds and exits 0.
#include "documents/counter_transfer.h"
#include "documents/delivery.h"
#include "documents/document_service.h"
#include "documents/members.h"
#include "platform/db/database.h"
#include "shell/connections.h"

#include <QCoreApplication>
#include <QThread>
#include <csignal>
#include <iostream>
#include <sqlite3.h>

namespace {

int killAt = 0;
int begun = 0;

// Counts every statement as it begins (a trigger's body too), on both files.
int countStatement(unsigned, void*, void* statement, void*)
{
    if (++begun == killAt) std::raise(SIGKILL);
    if (killAt < 0) std::cerr << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).simplified().toStdString() << '\n';
    return 0;
}

const documents::DocumentFormMember* member(const QString& name)
{
    if (name == QLatin1String("transfer")) return &documents::counterTransferKind();
    if (name == QLatin1String("delivery")) return &documents::deliveryKind();
    for (documents::MemberOf m : documents::documentMembers())
        if (m().headTable == name) return &m();
    return nullptr;
}

int hold(const QStringList& args)
{
    shell::setProgramFolder(args[0]);
    shell::enterAccountSet(args[1]);
    db::Transaction onMain(shell::mainDb());
    db::Transaction onProduct(shell::productDb());
    std::cout << "held" << std::endl;
    QThread::msleep(args[3].toULong());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[2] == QLatin1String("hold")) return hold(args);
    if (args.size() != 6 || !member(args[2])) return 64;
    const documents::DocumentFormMember& kind = *member(args[2]);
    try {
        shell::setProgramFolder(args[0]);
        shell::enterAccountSet(args[1]);
        db::Database& main = shell::mainDb();
        db::Database& product = shell::productDb();
        for (db::Database* d : {&main, &product})
            sqlite3_trace_v2(db::sqliteHandle(d->handle()), SQLITE_TRACE_STMT, countStatement, nullptr);
        killAt = args[5].toInt();
        documents::DocumentService service(main, product, kind);
        const QDate day(2026, 3, 1);
        if (args[3] == QLatin1String("post")) service.vPostDocument(args[4].toLongLong(), day);
        else if (args[3] == QLatin1String("delete")) service.deleteDocument(args[4].toLongLong());
        else service.vReverseDocument(args[4].toLongLong(), day);
        std::cout << begun << std::endl;
    } catch (const db::DbError& e) {
        std::cerr << e.what() << std::endl;
        return 3;
    }
    return 0;
}
