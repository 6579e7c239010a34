// The server's daily logs ("JRQLOG/JRQ1MMDD.txt", one line "hh:mm:ss>text"
// each) and "Receive.txt", the raw record of every received payload. Both
// hold members' personal data from the tills, so the files are created
// readable by their owner only.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMutex>
#include <QString>

namespace pos {

class LogFile {
public:
    // `base` is relative to `folder` ("JRQLOG/JRQ1"). Deletes the logs of
    // the same day and the two days after, one month back, so that about a
    // month of logs is kept. The folder part of the base must exist:
    // without it nothing is written.
    LogFile(const QString& folder, const QString& base, const QDate& today = QDate::currentDate());

    void print(const QString& text);
    // Today's file name.
    QString currentFile() const;
    static QString fileFor(const QString& folder, const QString& base, const QDate& day);

private:
    QString folder_;
    QString base_;
    QMutex mutex_;    // the writer and the servers may log at once
    QString checked_; // the file last written
    bool cut_ = true; // its last line may be cut: look before writing
};

// Appends raw payload bytes and a line end to "Receive.txt".
void appendReceiveLog(const QString& folder, const QByteArray& payload);
// The same for several payloads, with one write.
void appendReceiveLog(const QString& folder, const QList<QByteArray>& payloads);
// Appends whole lines to "Receive.txt"; how many bytes of them the file
// took (fewer when its disk is full: the rest is to be written next, so
// that the cut line is carried on), -1 when it could not be opened.
qint64 appendReceiveBytes(const QString& folder, const QByteArray& lines);

inline const QString kReceiveLogName = QStringLiteral("Receive.txt");

// Ends a last line of "Receive.txt" that a killed run cut off, so that the
// next payload logged begins a line of its own.
void endCutReceiveLine(const QString& folder);
// Creates `path` empty and readable by the owner only, or makes an existing
// file so (the product database holds members' data too; the database's
// side files take its permissions when they are made). An existing file is
// never opened: closing any descriptor of a database file would drop the
// locks that this process's connections hold on it.
bool makePrivate(const QString& path);

} // namespace pos
