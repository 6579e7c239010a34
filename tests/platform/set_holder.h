// The test side of set_holder: a second process holding an account set (or
// another helper program that talks in lines the same way).
#pragma once

#include <QProcess>
#include <QStringList>

#include <csignal>
#include <gtest/gtest.h>

namespace settest {

class SetHolderProcess {
public:
#ifdef SET_HOLDER_EXE
    explicit SetHolderProcess(const QStringList& args) : SetHolderProcess(args, QStringLiteral(SET_HOLDER_EXE)) {}
#endif
    SetHolderProcess(const QStringList& args, const QString& program)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, args);
    }
    ~SetHolderProcess() { kill(); }

    // The first line it prints ("ready" once it holds the set), or "" when
    // it printed nothing within the time.
    QString firstLine(int ms = 15000) { return line(ms); }
    QString nextLine(int ms = 15000) { return line(ms); }
    // Whether it ended by itself (not killed) within the time.
    bool endsByItself(int ms = 15000)
    {
        if (process_.state() != QProcess::NotRunning) process_.waitForFinished(ms);
        return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit;
    }
    qint64 pid() const { return process_.processId(); }

    // Writes n rows, each its own statement; true when all were saved.
    bool write(int n)
    {
        process_.write(QByteArray("write ") + QByteArray::number(n) + '\n');
        return line(15000) == QLatin1String("ok");
    }
    // One line to its stdin, answered or not as the program does.
    void say(const char* line)
    {
        process_.write(QByteArray(line) + '\n');
        process_.waitForBytesWritten(15000);
    }
    void quit()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.write("quit\n");
        process_.closeWriteChannel();
        process_.waitForFinished(15000);
    }
    void kill()
    {
        if (process_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(15000);
    }

private:
    QString line(int ms)
    {
        if (!process_.canReadLine()) process_.waitForReadyRead(ms);
        while (!process_.canReadLine() && process_.waitForReadyRead(ms)) {
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    QProcess process_;
};

} // namespace settest
