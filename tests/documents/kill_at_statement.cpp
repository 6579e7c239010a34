// A second program for the kill tests: enters an account set as Tovalin does,
// posts or reverses one document through DocumentService as the window does,
// and kills itself with SIGKILL as its connections begin their n-th SQL
// statement (0: never; below 0: never, and the statements begun are
// written to stderr one a line, the n-th on line n). Prints the statements begun and exits 0 when the
// operation is done; exits 3 when it was refused (a document already posted).
//
//   kill_at_statement PROGRAM_FOLDER SET KIND post|reverse NO1 N
//   KIND: transfer (the counter transfer) or delivery (to a counter)
#include "documents/counter_transfer.h"
#include "documents/delivery.h"
#include "documents/document_service.h"
#include "platform/db/database.h"
#include "shell/connections.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 6) return 64;
    const documents::DocumentFormMember& kind =
        args[2] == QLatin1String("transfer") ? documents::counterTransferKind() : documents::deliveryKind();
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
        else service.vReverseDocument(args[4].toLongLong(), day);
        std::cout << begun << std::endl;
    } catch (const db::DbError& e) {
        std::cerr << e.what() << std::endl;
        return 3;
    }
    return 0;
}
