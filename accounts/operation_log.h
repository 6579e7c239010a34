// The account-set operation log zhangtaotxt.txt in the program folder: one
// tab-separated line per operation (date and time, operation, account set,
// the operator's login ID when known). After each line the day's copy
// zhangtaotxt-yyyymmdd.txt is refreshed, so every day that saw an operation
// keeps the log as it stood at its end. Passwords never reach the log.
#pragma once

#include "shell/clock.h"

#include <QDateTime>
#include <QString>

namespace accounts {

class OperationLog {
public:
    explicit OperationLog(const QString& programFolder);

    QString path() const;
    QString datedCopyPath(const QDate& day) const;

    // Throws std::runtime_error when the file cannot be written.
    void append(const QString& operation, const QString& setName, const QString& userId,
                const QDateTime& when = shell::now());

    QString text() const; // the whole log, "" when there is none

private:
    QString folder_;
};

} // namespace accounts
