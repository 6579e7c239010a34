#include "accounts/clear_data.h"

#include "accounts/account_sets.h"
#include "accounts/users.h"
#include "platform/db/files.h"
#include "platform/db/identity.h"
#include "platform/db/set_usage.h"
#include "shell/connections.h"

#include <QDir>
#include <QFileInfo>

namespace accounts {

namespace {

// The note is the journal row (set name, "..clear-<product identity>-<admin
// hash>"): no set can be named "..…", and the identity (hex, maybe empty)
// holds no '-'. The hash lets the next program make the administrator the
// clearing one asked for; the row goes when the clear is done.
const QString kClearPrefix = QStringLiteral("..clear-");

QString clearNote(const QString& productIdentity, const QString& adminPasswordHash)
{
    return kClearPrefix + productIdentity + u'-' + adminPasswordHash;
}

struct ParsedNote {
    QString productIdentity;
    QString adminPasswordHash;
};

ParsedNote parse(const QString& note)
{
    const QString rest = note.mid(kClearPrefix.size());
    const qsizetype dash = rest.indexOf(u'-');
    return {rest.left(dash), rest.mid(dash + 1)};
}

// Empties every table but `config`; numbering starts again at 1, as it did
// when the original files were compacted after emptying.
void emptyTables(db::Database& d)
{
    const auto tables = d.rows(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> 'config'"));
    for (const QVariantList& t : tables) {
        QString name = t[0].toString();
        d.exec(QStringLiteral("DELETE FROM \"%1\"").arg(name.replace(u'"', QStringLiteral("\"\""))));
    }
    if (d.tableExists(QStringLiteral("sqlite_sequence")))
        d.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name <> 'config'"));
}

void clearMain(db::Database& main, const QString& adminPasswordHash)
{
    db::Transaction tx(main);
    emptyTables(main);
    Users(main).addAdministrator(adminPasswordHash);
    tx.commit();
}

// Emptied, it is another database: what the POS server received for the
// old one (its journals name the identity) must not come back into it.
void clearProduct(db::Database& product)
{
    db::Transaction tx(product);
    emptyTables(product);
    db::renewIdentity(product);
    tx.commit();
}

const QString kNoteOfSet = QStringLiteral(" FROM zhangtao_change WHERE name = ? AND new_name LIKE '..clear-%'");

// A clear tried again replaces the note an unfinished one left.
void writeNote(db::Database& base, const QString& name, const QString& note)
{
    db::Transaction tx(base);
    base.run(QStringLiteral("DELETE") + kNoteOfSet, {name});
    base.run(QStringLiteral("INSERT INTO zhangtao_change (name, new_name) VALUES (?, ?)"), {name, note});
    tx.commit();
}

void removeNote(db::Database& base, const QString& name, const QString& note)
{
    base.run(QStringLiteral("DELETE FROM zhangtao_change WHERE name = ? AND new_name = ?"), {name, note});
}

} // namespace

void clearAccountSetData(db::Database& main, db::Database& product, const QString& adminPasswordHash)
{
    clearMain(main, adminPasswordHash);
    clearProduct(product);
}

QString clearHeldAccountSet(db::SetUsage& own, db::Database& main, db::Database& product,
                            const QString& adminPasswordHash)
{
    const db::SetClaim claim(own);
    if (!claim.claimed()) return setInUseMessage(claim.holders(), kCannotClear);
    db::Database& base = shell::baseDb();
    const QString name = QFileInfo(own.folder()).fileName();
    const QString note = clearNote(db::storedIdentity(product), adminPasswordHash);
    // The mark goes first and comes off last: a folder marked without a
    // note is one whose clear either never began or has ended, and the next
    // program only unmarks it (removeStrayClearMarks).
    db::markClearing(own.folder());
    try {
        writeNote(base, name, note);
    } catch (const db::DbError&) {
        db::unmarkClearing(own.folder());
        throw;
    }
    try {
        clearMain(main, adminPasswordHash);
    } catch (const db::DbError&) {
        // Nothing is cleared: the set is as it was. A note that cannot go
        // is finished by the next program, as after a kill.
        try {
            removeNote(base, name, note);
            db::unmarkClearing(own.folder());
        } catch (const db::DbError& e) {
            qWarning("set %s: the note of a failed clear is left: %s", qPrintable(name), qPrintable(e.message()));
        }
        throw;
    }
    try {
        clearProduct(product);
    } catch (const db::DbError& e) {
        throw ClearUnfinished(e);
    }
    try {
        removeNote(base, name, note);
        db::unmarkClearing(own.folder());
    } catch (const db::DbError& e) {
        // The next program finds the product emptied and only removes them.
        qWarning("set %s cleared, its note left for the next program: %s", qPrintable(name), qPrintable(e.message()));
    }
    return {};
}

bool isClearNote(const QString& newName) { return newName.startsWith(kClearPrefix); }

void finishClear(db::Database& base, const QString& programFolder, const QString& name, const QString& note)
{
    const db::AccountSetFiles files = db::accountSetFiles(programFolder, name);
    // Its program is still at work on it, or waits in it for a retry.
    const db::SetClaim claim(files.folder);
    if (!claim.claimed()) return;
    db::Transaction tx(base);
    if (base.value(QStringLiteral("SELECT COUNT(*) FROM zhangtao_change WHERE name = ? AND new_name = ?"), {name, note})
            .toInt()
        == 0)
        return; // finished meanwhile
    if (claim.hasFolder() && QFileInfo::exists(files.mainDb) && QFileInfo::exists(files.productDb)) {
        const ParsedNote n = parse(note);
        db::Database product(files.productDb);
        // A product file with a new identity was emptied, and the main file before it.
        if (db::storedIdentity(product) == n.productIdentity) {
            db::Database main(files.mainDb);
            clearAccountSetData(main, product, n.adminPasswordHash);
        }
    }
    removeNote(base, name, note);
    tx.commit();
    db::unmarkClearing(files.folder);
}

void removeStrayClearMarks(db::Database& base, const QString& programFolder)
{
    const QDir data(db::dataFolder(programFolder));
    for (const QString& f : data.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString folder = data.filePath(f);
        if (!db::clearingMarked(folder)) continue;
        try {
            // A clearing program holds its set throughout, so a claim had
            // means none is at work; a note still there is finishClear's.
            const db::SetClaim claim(folder);
            if (!claim.hasFolder()) continue;
            if (base.value(QStringLiteral("SELECT COUNT(*)") + kNoteOfSet, {f}).toInt() > 0) continue;
            db::unmarkClearing(folder);
        } catch (const std::exception& e) {
            qWarning("set %s: the mark of an ended clear not removed: %s", qPrintable(f), e.what());
        }
    }
}

} // namespace accounts
