// What a connection is told in SQLite's own terms: SQL functions of ours
// and the size of its page cache. Callers say what they want; the C
// interface and the pragmas stay here.
#pragma once

#include <QVariant>
#include <functional>
#include <memory>
#include <string_view>

namespace db {

class Database;
struct TextTarget;

// f(x) as the SQL function `name` of one argument on this connection: a
// number in, a number out, Null for Null. f must depend on x alone.
void addNumberFunction(Database& db, const char* name, double (*f)(double));

// f(text) as the SQL function `name` of one argument on this connection
// while the object lives: the text as UTF-8 in (Null: a view without
// data), a number out. f may read another connection; what it throws
// fails the statement with its message. Once the object is gone the
// function fails when called, also from a statement that was running.
class TextFunction {
public:
    TextFunction(Database& db, const char* name, std::function<double(std::string_view)> f);
    ~TextFunction();
    TextFunction(const TextFunction&) = delete;
    TextFunction& operator=(const TextFunction&) = delete;

private:
    // Shared with the definition, which may outlive the object (until the
    // name is defined again or the connection closes); emptied when it goes.
    std::shared_ptr<TextTarget> target_;
};

// For a writer whose write-ahead log another connection copies back into
// the file: its commits no longer stop to copy the log themselves, so a
// commit never waits for a checkpoint behind readers.
void stopAutoCheckpoints(Database& db);
// Copies into the file what of the write-ahead log no reader still needs,
// without waiting for the writer or the readers; the writer goes on
// committing meanwhile. Throws DbError when it cannot.
void checkpointWithoutWaiting(Database& db);

// Holds the connection's page cache at `kibibytes` while it lives, then
// gives back the size it had (a failure to give it back only slows reads).
class CacheLimit {
public:
    CacheLimit(Database& db, int kibibytes);
    ~CacheLimit();
    CacheLimit(const CacheLimit&) = delete;
    CacheLimit& operator=(const CacheLimit&) = delete;

private:
    Database& db_;
    QVariant before_;
};

} // namespace db
