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

inline const QString kLogNoRoom = QStringLiteral("磁盘已满，请腾出磁盘空间。");
inline const QString kLogUnwritable = QStringLiteral("日志文件不能打开或写入。");

class OperationLog {
public:
    explicit OperationLog(const QString& programFolder);

    QString path() const;
    QString datedCopyPath(const QDate& day) const;

    // "" once the line is in the log; otherwise why it is not, in the
    // clerk's words (kLogNoRoom, kLogUnwritable), the technical text in the
    // failure log. The operation it records is done all the same.
    [[nodiscard]] QString append(const QString& operation, const QString& setName, const QString& userId,
                const QDateTime& when = shell::now());

    QString text() const; // the whole log, "" when there is none

private:
    QString folder_;
};

} // namespace accounts
