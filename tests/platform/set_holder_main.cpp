// A second program for the tests: it holds an account set the way Tovalin
// or Tillvex does and writes into it on request, so that a test can try to
// delete, rename or clear a set another process really has open.
//
//   set_holder tovalin PROGRAM_FOLDER SET   enters the set as Tovalin does; writes go to m_sehao of its main file
//   set_holder tillvex PRODUCT_DB           holds the file's folder as Tillvex; writes go to bar
//   set_holder hold FOLDER PROGRAM [TIMES]  only holds, TIMES times at once (1)
//
// Prints "ready" once it holds the set (or "gone", "busy", "error ..." and
// exits 2), then answers each line of stdin: "write N" writes N rows, one
// statement each, and prints "ok"; "quit" ends it.
#include "platform/db/database.h"
#include "platform/db/set_usage.h"
#include "shell/connections.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) return 64;
    const QString mode = args[0];

    db::SetUsage usage;
    std::vector<db::SetUsage> more;
    std::unique_ptr<db::Database> own;
    db::Database* target = nullptr;
    QString insert;
    try {
        if (mode == QLatin1String("tovalin") && args.size() == 3) {
            shell::setProgramFolder(args[1]);
            shell::enterAccountSet(args[2]);
            target = &shell::mainDb();
            insert = QStringLiteral("INSERT INTO m_sehao (id, memo) VALUES (?, 'kept')");
        } else if (mode == QLatin1String("tillvex") && args.size() == 2) {
            usage = db::SetUsage(QFileInfo(args[1]).absolutePath(), QStringLiteral("Tillvex"));
            own = std::make_unique<db::Database>(args[1]);
            target = own.get();
            insert = QStringLiteral("INSERT INTO bar (Barcode, Name) VALUES (?, 'kept')");
        } else if (mode == QLatin1String("hold") && (args.size() == 3 || args.size() == 4)) {
            usage = db::SetUsage(args[1], args[2]);
            for (int n = args.value(3, QStringLiteral("1")).toInt(); n > 1; --n) more.emplace_back(args[1], args[2]);
        } else {
            return 64;
        }
    } catch (const db::SetUnavailable& e) {
        using R = db::SetUnavailable::Reason;
        std::cout << (e.reason() == R::Gone ? "gone" : e.reason() == R::Busy ? "busy" : "error") << std::endl;
        return 2;
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        return 2;
    }
    std::cout << "ready" << std::endl;

    int written = 0;
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "quit") break;
        if (line.rfind("write ", 0) == 0 && target) {
            try {
                for (int n = std::stoi(line.substr(6)); n > 0; --n)
                    target->run(insert, {QStringLiteral("w%1").arg(++written)});
                std::cout << "ok" << std::endl;
            } catch (const std::exception& e) {
                std::cout << "error " << e.what() << std::endl;
            }
        }
    }
    return 0;
}
