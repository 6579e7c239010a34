/*
 * Sets up and tears down the program state one test runs in. The constructor points the shell at a
 * temporary folder, makes and enters an account set there, stores the administrator and sends
 * reports to a folder beside it. The destructor takes this down again, windows first and databases
 * after. The shell and report state is shared by the whole process, so two fixtures must not live
 * at once.
 */
#include "testkit/fixture.h"

#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/report/control.h"
#include "shell/assistant.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/windowregistry.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "shell/startup.h"

#include <QApplication>
#include <QSet>

namespace testkit {

namespace {
// kAdminPassword as secret::hashPassword hashed it once. Hashing is slow on
// purpose (64 MiB and most of a short test's CPU), and ctest runs each case
// in a process of its own: the fixture stores this one instead. The tests
// that check the administrator's password fail when the product no longer
// takes it.
const QString& adminHash()
{
    // Tied to kAdminPassword: change one and the other must follow.
    static const QString h =
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$0YUOaWesBLNX04pFIeOaNQ$TqQAltetKVb1yUCWqnVDDVGrDUm1kKb0cxvGvPeYqMY");
    return h;
}

} // namespace

Fixture::Fixture()
{
    // Checked before shared state changes, since a constructor that throws never gets its
    // destructor run.
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    module1().reset();
    shell::setProgramFolder(dir_.path());
    db::createAccountSetFiles(dir_.path(), kSetName);
    shell::baseDb().exec(QStringLiteral("INSERT INTO zhangtao (name, path, date, password, flag) VALUES (?, ?, ?, '', ?)"),
                         {kSetName, kSetName, shell::today().toString(Qt::ISODate), QStringLiteral("选定")});
    shell::enterAccountSet(kSetName);

    // The four bound values fill ID, NAME, PASSWORD and group; the columns after them are each 1.
    // The quotes keep group from being read as the SQL keyword.
    main().exec(QStringLiteral(
                    "INSERT INTO admin (ID, NAME, PASSWORD, \"group\", baselook, gs, zg, jxs, gys, systemlook, barcode, "
                    "pricelook, price, viplook, vip, cwlook, cw, ch, link, userlook, user) "
                    "VALUES (?, ?, ?, ?, 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1)"),
                {kAdminId, QStringLiteral("管理员"), adminHash(), QStringLiteral("系统管理员")});
    shell::grantEveryRight(module1());
    vLoadBarcodeStructure(main());

    report::setInstalledTemplateFolder(QStringLiteral(TOVALIN_REPORT_DIR));
    report::setPrintDate(shell::today);
    // Hands over the function, not a date.
    report::setHeadless(reportFolder());
    report::clearLastReport();
}

Fixture::~Fixture()
{
    shell::unloadAllWindows();
    shell::hideAssistant();
    // Objects given to deleteLater go only when this event is delivered, and no event loop need
    // run again. Sending it here destroys them while the databases are still open.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    report::setHeadless(QString());
    report::clearLastReport();
    shell::closeDatabases();
    module1().reset();
}

db::Database& Fixture::main() { return shell::mainDb(); }
db::Database& Fixture::product() { return shell::productDb(); }

void Fixture::shortBusyWait(int ms)
{
    // busy_timeout belongs to a connection, so each of the two is set.
    for (db::Database* d : {&main(), &product()}) d->exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
}

void Fixture::setBarcodeStructure(std::initializer_list<std::pair<const char*, QVariant>> columns)
{
    const QStringList known = main().columns(QStringLiteral("config"));
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        const QString col = QString::fromLatin1(name);
        // Names go into the SQL as text, so they must be real columns. An unknown one throws
        // before the DELETE, leaving the old row in place.
        if (!known.contains(col)) throw std::invalid_argument("config has no column " + col.toStdString());
        names << col;
        marks << QStringLiteral("?");
        values << value;
    }
    main().exec(QStringLiteral("DELETE FROM config"));
    main().exec(QStringLiteral("INSERT INTO config (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')), values);
    vLoadBarcodeStructure(main());
}

void Fixture::addCode(const QString& table, const QString& id, const QString& memo)
{
    static const QSet<QString> tables{"m_sehao", "m_chima", "m_type", "m_ling", "m_month", "m_year",
                                      "m_define1", "m_define2", "m_define3"};
    // A table name cannot be a bound value, so only names from this fixed set reach the SQL.
    if (!tables.contains(table)) throw std::invalid_argument("not a code table: " + table.toStdString());
    main().exec(QStringLiteral("INSERT INTO %1 (id, memo) VALUES (?, ?)").arg(table), {id, memo});
}

void Fixture::addArticle(const QString& barcode, const QString& name, const QString& price, const QString& costprice)
{
    product().exec(QStringLiteral("INSERT INTO bar (Barcode, Name, Price, costprice, Discount) VALUES (?, ?, ?, ?, 1)"),
                   {barcode, name, price, costprice});
}

QVariantList Fixture::row(const QString& sql, const QVariantList& args)
{
    QVariantList out;
    // A row of Nulls still gives one entry per column, so an empty list means no row.
    if (const auto r = main().first(sql, args))
        for (int i = 0; i < r->count(); ++i) out << r->value(i);
    return out;
}

} // namespace testkit
