#include "testkit/writes_seen.h"

#include "platform/db/statement_trace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace testkit {

namespace {

std::atomic<int> paused{0};

} // namespace

void recordWritesSeen(const QString& program)
{
    const QString folder = qEnvironmentVariable("TOVALIN_WRITES_SEEN");
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    static const QDir into(folder);
    static std::set<QString> seen;
    static const QString name = QFileInfo(program).fileName();
    // One file a distinct statement, named by its hash and made only if
    // missing: of the many processes ctest runs, the first to run a
    // statement writes it, the others find it there.
    static const auto trace = std::make_unique<db::WritesTrace>([](const QString& sql) {
        if (paused.load() > 0) return;
        const QString text = sql.simplified();
        if (!seen.insert(text).second) return;
        QFile file(into.filePath(
            QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex())));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString during =
            test ? QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name()) : QString();
        file.write((name + u'\t' + during + u'\t' + text + u'\n').toUtf8());
    });
}

WritesNotRecorded::WritesNotRecorded() { ++paused; }
WritesNotRecorded::~WritesNotRecorded() { --paused; }

} // namespace testkit
