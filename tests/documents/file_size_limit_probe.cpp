// The program itself (its own main, linked in under another name) posting
// a purchase under a file size limit (ulimit -f) too small for what the
// posting writes, the limit's signal left as the system gives it: the
// program must not end of the signal, but tell the clerk the disk is full,
// keep its window, and leave the books as they were. The status is the
// test's.
#include "documents/document_service.h"
#include "documents/purchase.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

int programMain(int argc, char* argv[]); // app/main.cpp's main

namespace {

constexpr int kLines = 20000;

QString failure;

void fail(const QString& why)
{
    if (failure.isEmpty()) failure = why;
}

// The largest file of the folder: a limit just above it leaves room for
// nothing the posting adds.
qint64 largestFile(const QString& folder)
{
    qint64 largest = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        largest = std::max(largest, QFileInfo(it.next()).size());
    return largest;
}

void checkAfter(testkit::Fixture& fx, QWidget* window, const QStringList& told, qint64 no1);

// The clerk's session, once the program's event loop runs: a purchase of
// many lines entered, the purchase window opened on it, 记帐 under the limit.
void session()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmsplash"))
            if (auto* t = w->findChild<QTimer*>(QStringLiteral("Timer1"))) t->stop(); // the set is entered below
    auto* fx = new testkit::Fixture; // a set of its own, the clerk logged in; lives as long as the program
    using namespace documents;
    DocumentService svc(fx->main(), fx->product(), purchaseKind());
    const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
    svc.setParty(no1, QStringLiteral("1|甲供应商"));
    fx->addArticle(QStringLiteral("F0"), QStringLiteral("衬衫"), QStringLiteral("10.00"), QStringLiteral("6.00"));
    svc.writeLine(no1, {QStringLiteral("1|甲供应商"), QStringLiteral("F0"), QStringLiteral("6"), QStringLiteral("2")});
    fx->main().run(QStringLiteral("INSERT INTO cycg_input SELECT no1, barcode || n, idname, price, amount1, summoneny, "
                                  "m_huohao, m_year, m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, "
                                  "m_define3 FROM cycg_input, (WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                  "FROM r WHERE n < ?) SELECT n FROM r) WHERE no1 = ?"),
                   {kLines - 1, QString::number(no1)});
    for (db::Database* d : {&fx->main(), &fx->product()}) d->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

    QWidget* window = testkit::openWindow(QStringLiteral("cycg_input_form"));
    QAction* post = testkit::toolbarKey(QStringLiteral("cycg_input_form"), QStringLiteral("toolbar"), QStringLiteral("jizhang"));
    fx->messages().answerYes();
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = largestFile(fx->programFolder()) + 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    testkit::click(post);
    ::setrlimit(RLIMIT_FSIZE, &before);

    const QStringList told = fx->messages().texts();
    checkAfter(*fx, window, told, no1);
    delete fx;
    QApplication::exit(failure.isEmpty() ? 0 : 2);
}

// The clerk told of the full disk, the window kept, the books as they were.
void checkAfter(testkit::Fixture& fx, QWidget* window, const QStringList& told, qint64 no1)
{
    const auto& kind = documents::purchaseKind();
    if (told.isEmpty() || !told.last().contains(QStringLiteral("磁盘已满")))
        fail(QStringLiteral("the posting said \"%1\"").arg(told.isEmpty() ? QString() : told.last()));
    if (!window->isVisible()) fail(QStringLiteral("the purchase window is gone"));
    // Read afresh, as the next start reads the set.
    db::Database set(db::accountSetFiles(fx.programFolder(), testkit::kSetName).mainDb);
    if (set.value(QStringLiteral("SELECT flag FROM %1 WHERE no1 = ?").arg(kind.headTable), {no1}).toString() == QStringLiteral("是"))
        fail(QStringLiteral("the purchase is marked posted"));
    for (const QString& table : {QStringLiteral("company_kc_body"), QStringLiteral("price_table"), kind.postedLineTable})
        if (!table.isEmpty() && set.value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt() != 0)
            fail(QStringLiteral("%1 holds rows of the failed posting").arg(table));
}

// Once the event loop runs: a call posted this early in the start may come
// while the start shows its first window, a timer's only in the loop.
void startSession()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QTimer::singleShot(0, &session); }, Qt::QueuedConnection);
}

} // namespace

int main(int, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::signal(SIGXFSZ, SIG_DFL); // as a shell started from the desktop leaves it
    QTemporaryDir folder; // the start's own folder; the session makes its set in another
    QByteArray path = folder.path().toLocal8Bit();
    std::vector<char*> args{argv[0], path.data(), nullptr};
    qAddPreRoutine(startSession);
    const int code = programMain(2, args.data());
    if (!failure.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(failure));
    return code;
}
