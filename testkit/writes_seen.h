// The suite's net over writes: a test process run with TOVALIN_WRITES_SEEN
// naming a folder puts there every distinct statement it runs that writes,
// on any connection (db::WritesTrace), that no process put there before: a
// file of one line, the program, the test then running ("" outside a
// test) and the statement's text as prepared with its blanks made single.
// WritePlaces matches them against the statements its scan of the sources
// finds.
#pragma once

#include <QString>

namespace testkit {

// Does nothing unless TOVALIN_WRITES_SEEN is set. Call before the first connection opens.
void recordWritesSeen(const QString& program);

// While one stands, this process records none: a test that plants writes
// of its own to see them caught keeps them out of the suite's.
class WritesNotRecorded {
public:
    WritesNotRecorded();
    ~WritesNotRecorded();
    WritesNotRecorded(const WritesNotRecorded&) = delete;
    WritesNotRecorded& operator=(const WritesNotRecorded&) = delete;
};

} // namespace testkit
