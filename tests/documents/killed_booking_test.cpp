// A posting and a reversal killed (SIGKILL, in a second process) as any of
// their SQL statements begins, the last being the COMMIT: both account set
// files must hold exactly what they held before, and a retry must then
// leave exactly what an unkilled run leaves. The document takes turns: a
// blank-led barcode without a stock row, met again in the other letter case
// and led by a blank once more; a typed line, and a line within one counter.
#include "documents/counter_transfer.h"
#include "documents/delivery.h"
#include "documents/document_service.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"
#include "testkit/books.h"
#include "testkit/cells.h"
#include "testkit/fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <iostream>

using testkit::TovalinTest;

namespace {

using namespace documents;

struct Case {
    const char* kind; // the helper's name of it
    const DocumentFormMember& (*member)();
    const char* senderRows; // deleted before the reversal
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.kind; }

class KilledBookingTest : public TovalinTest, public ::testing::WithParamInterface<Case> {
protected:
    db::AccountSetFiles files() const { return db::accountSetFiles(fx.programFolder(), testkit::kSetName); }

    // Counters 1 and 2, company and counter-1 stock of A0001 and C01-C40,
    // and document 900 of the kind: a typed A0001, then stored lines of
    // C01-C40 with ' B0002' (no stock row anywhere) in the middle, 'b0002'
    // and ' b0002' near the end (the last finds no row as stored and waits
    // for the one the first makes: a turn); on a transfer one line moves
    // within counter 1.
    void writeDocument(const DocumentFormMember& m)
    {
        auto& d = fx.main();
        d.exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (1, 'P1'), (2, 'P2')");
        QStringList barcodes{"A0001"};
        for (int i = 1; i <= 40; ++i) barcodes << QStringLiteral("C%1").arg(i, 2, 10, QChar(u'0'));
        for (const QString& b : barcodes) {
            d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('1', ?, 10, 50, 500)", {b});
            d.exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, x_price, discount, amount1, summoneny) "
                   "VALUES ('1', ?, '1', 10, 9, 0.9, 50, 500)",
                   {b});
        }
        const bool transfer = m.party1.present();
        QStringList cols{"no1", "table1", m.party.headColumn};
        QVariantList args{900, "T900", m.party.headHoldsName ? "P1" : "1"};
        if (transfer) cols << m.party1.headColumn, args << (m.party1.headHoldsName ? "P2" : "2");
        d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(m.headTable, cols.join(','), QStringList(cols.size(), "?").join(',')),
               args);

        DocumentService service(d, fx.product(), m);
        LineEntry typed{transfer ? "P1" : "1|P1", "A0001", "10", "2"};
        if (transfer) typed.party1 = "P2";
        service.writeLine(900, typed);

        QStringList stored;
        for (int i = 1; i <= 40; ++i) stored << barcodes.at(i);
        stored.insert(15, " B0002");
        stored.insert(35, "b0002");
        stored.insert(40, " b0002");
        for (int i = 0; i < stored.size(); ++i) {
            const bool withinOne = transfer && i == 20;
            QStringList c{"no1", "barcode", "amount1", "price", "summoneny", "m_huohao", m.party.lineColumn};
            QVariantList v{"900", stored.at(i), 1 + i % 3, 10, 10 * (1 + i % 3), "衣", "1"};
            if (!m.party.lineName.isEmpty()) c << m.party.lineName, v << "P1";
            if (transfer) c << m.party1.lineColumn << m.party1.lineName, v << (withinOne ? "1" : "2") << (withinOne ? "P1" : "P2");
            d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(m.lineTable, c.join(','), QStringList(c.size(), "?").join(',')),
                   v);
        }
    }

    // Every row of every table of both files, keyed by file, table and rowid.
    testkit::Tables dump()
    {
        testkit::Tables out = testkit::readTables({{"main", &fx.main()}, {"product", &fx.product()}});
        shell::closeDatabases();
        return out;
    }
    static QString differences(const testkit::Tables& a, const testkit::Tables& b, const QString& left, const QString& right)
    {
        return testkit::differences(a, b, left, right);
    }

    // The set's files as they are now, to be put back before each run.
    void keep()
    {
        fx.main().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        fx.product().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        shell::closeDatabases();
        for (const QString& f : {files().mainDb, files().productDb}) {
            QFile::remove(f + ".kept");
            ASSERT_TRUE(QFile::copy(f, f + ".kept"));
        }
    }
    void putBack()
    {
        shell::closeDatabases();
        for (const QString& f : {files().mainDb, files().productDb}) {
            for (const char* side : {"-wal", "-shm"}) QFile::remove(f + side);
            QFile::remove(f);
            ASSERT_TRUE(QFile::copy(f + ".kept", f));
        }
    }

    struct Run {
        bool killed = false;
        int exitCode = 0;
        int statements = 0; // begun, when not killed
        QStringList begun;  // their text, when asked for (killAt < 0)
    };
    Run run(const char* kind, const char* what, qint64 no1, int killAt)
    {
        shell::closeDatabases();
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(KILL_AT_STATEMENT_EXE),
                {fx.programFolder(), testkit::kSetName, kind, what, QString::number(no1), QString::number(killAt)});
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the " << what << " did not end";
        }
        const QByteArray err = p.readAllStandardError();
        Run r{p.exitStatus() == QProcess::CrashExit, p.exitCode(), p.readAllStandardOutput().trimmed().toInt(), {}};
        if (killAt < 0) r.begun = QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts);
        if (!r.killed && r.exitCode != 0 && r.exitCode != 3) ADD_FAILURE() << "exit " << r.exitCode << ": " << err.toStdString();
        return r;
    }

    // Kills the operation as its statement 1, 2, ... begins (every one of
    // the first 300, then every 7th and the last ones), checking the files
    // after each kill and after a retry; leaves them as after the operation.
    // A kill lands before the COMMIT begins, so nothing of it may be left.
    // Returns the kill points covered.
    int killEverywhere(const char* kind, const char* what, qint64 no1)
    {
        keep();
        const testkit::Books booksBefore = testkit::Books::read(fx.main());
        const auto before = dump();
        const Run whole = run(kind, what, no1, 0);
        EXPECT_FALSE(whole.killed);
        EXPECT_EQ(whole.exitCode, 0);
        // Every retry below must leave these rows: the books moved as the documents say.
        expectBooksMovedSince(booksBefore, what);
        const auto after = dump();
        putBack();
        const QStringList begun = run(kind, what, no1, -1).begun;
        EXPECT_EQ(begun.size(), whole.statements);
        // Lines booked in turns: the kills land between them too.
        EXPECT_FALSE(begun.filter(QStringLiteral("SET turn = j.value")).isEmpty()) << "the " << what << " takes no turns";
        EXPECT_FALSE(differences(before, after, "before", "after").isEmpty()) << "the " << what << " changed nothing";
        int covered = 0;
        for (int n = 1; n <= whole.statements; n += n < 300 || n + 7 > whole.statements - 20 ? 1 : 7) {
            putBack();
            const Run r = run(kind, what, no1, n);
            if (!r.killed) {
                ADD_FAILURE() << "not killed at statement " << n << " of " << whole.statements;
                break;
            }
            ++covered;
            if (const QString d = differences(dump(), before, "killed", "before"); !d.isEmpty()) {
                ADD_FAILURE() << "killed at statement " << n << " of " << whole.statements << " ("
                              << begun.value(n - 1).left(200).toStdString() << "), half-written:\n"
                              << d.left(4000).toStdString();
                break;
            }
            const Run retry = run(kind, what, no1, 0);
            EXPECT_EQ(retry.exitCode, 0) << "retry after a kill at statement " << n;
            const QString d = differences(dump(), after, "retried", "unkilled");
            if (!d.isEmpty()) {
                ADD_FAILURE() << "retry after a kill at statement " << n << ":\n" << d.left(4000).toStdString();
                break;
            }
        }
        putBack();
        EXPECT_FALSE(run(kind, what, no1, 0).killed);
        expectBooksMovedSince(booksBefore, what);
        return covered;
    }

    void expectBooksMovedSince(const testkit::Books& before, const char* what)
    {
        EXPECT_EQ(testkit::Books::read(fx.main()).movedOtherwiseSince(before).toStdString(), "") << "after the " << what;
        shell::closeDatabases();
    }
};

} // namespace

TEST_P(KilledBookingTest, APostingAndItsReversalKilledAnywhereLeaveTheBooksWholeOrUntouched)
{
    const Case& c = GetParam();
    QElapsedTimer clock;
    clock.start();
    writeDocument(c.member());
    const int posting = killEverywhere(c.kind, "post", 900);
    // The sender's rows gone, the reversal makes them again in turns.
    fx.main().exec(QString::fromLatin1(c.senderRows));
    const int reversal = killEverywhere(c.kind, "reverse", 900);
    std::cout << c.kind << ": posting killed at " << posting << " statements, reversal at " << reversal << ", "
              << clock.elapsed() / 1000.0 << " s" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Kinds, KilledBookingTest,
                         ::testing::Values(Case{"transfer", counterTransferKind,
                                                "DELETE FROM zhuangui_kc_body WHERE idname = '1'"},
                                           Case{"delivery", deliveryKind, "DELETE FROM company_kc_body"}),
                         [](const auto& info) { return std::string(info.param.kind); });
