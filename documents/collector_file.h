// The text files of the barcode collectors: one scanned piece a line,
// comma-separated fields. The parser is a small state machine because a
// line may stand for "one more of the barcode before", and a party id read
// once stays in force for the lines after it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace documents {

// What one line of a collector file reads: the piece it counts belongs to
// `barcode` (empty before the first line that names one).
struct CollectorReading {
    QString remark;
    QString party; // empty until a line with four or more commas gives one
    QString barcode;
    bool repeat = false; // the line only counted one more of the line before
};

class CollectorParser {
public:
    // Reads one line (without its line end). Lines longer than kMaxLine
    // are refused with std::length_error, lines whose bytes did not decode
    // (collectorLines) with std::invalid_argument: the collectors never
    // write them and the file is then not a collector file.
    CollectorReading read(const QString& line);

    static constexpr int kMaxLine = 32767;

private:
    CollectorReading state_;
};

// Decodes a collector file (the Chinese Windows code page, GBK) and cuts it
// into lines at CR LF, CR or LF. A line end at the very end of the file
// does not start another line. A line whose bytes do not decode holds the
// replacement character U+FFFD.
QStringList collectorLines(const QByteArray& bytes);

} // namespace documents
