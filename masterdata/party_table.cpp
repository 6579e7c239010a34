/*
 * Reads, checks and writes the rows behind the entry windows: PartyTable for the three list
 * members, CompanyRecord for the single company row. SQL for the lists is put together from the
 * member declaration, while values are bound as parameters. A save first passes check(), which
 * gives the user a message, and then add() or update(), which repeats the test for taken values
 * inside the transaction. An update or a company save also compares the stored row with the one
 * read earlier and throws RowChangedMeanwhile if they differ.
 */
#include "masterdata/party_table.h"

#include "platform/db/database.h"
#include "shell/formats.h"

#include <QSet>
#include <algorithm>

namespace masterdata {

namespace {
// NULL and an empty text come out equal, so a column that went from one to the other does not
// count as changed in the later comparison.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Accepts 0 to 9 and no other Unicode digits; an empty text is not a number.
bool allDigits(const QString& s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

PartyTable::PartyTable(db::Database& main, const MasterDataMember& member) : db_(main), m_(member) {}

// The order is shared: values() binds in it, read() takes the columns in it, and update() splits
// it at comma and space. A change here must be made in those places too.
QString PartyTable::columnList() const
{
    return m_.hasNumber ? QStringLiteral("zhuanguiNo, name, tele, fax, address, memo")
                        : QStringLiteral("name, tele, fax, address, memo");
}

QVariantList PartyTable::values(const PartyFields& f) const
{
    QVariantList v;
    if (m_.hasNumber) v << f.no;
    v << f.name << f.tele << f.fax << f.address << f.memo;
    return v;
}

std::vector<PartyRow> PartyTable::rows() { return read(QString(), {}); }

std::optional<PartyRow> PartyTable::row(qint64 key)
{
    auto found = read(QStringLiteral("WHERE %1 = ?").arg(m_.key), {key});
    if (found.empty()) return std::nullopt;
    return found.front();
}

// An empty `where` reads the whole table. The key ends the ORDER BY so that rows with the same
// sort value keep a fixed order.
std::vector<PartyRow> PartyTable::read(const QString& where, const QVariantList& args)
{
    // Table and column names come from the member declaration, never from input.
    const auto all = db_.rows(QStringLiteral("SELECT %1, %2 FROM %3 %5 ORDER BY %4, %1")
                                  .arg(m_.key, columnList(), m_.table, m_.orderBy, where),
                              args);
    std::vector<PartyRow> out;
    out.reserve(all.size());
    for (const auto& r : all) {
        PartyRow p;
        int i = 0;
        p.key = r[i++].toLongLong();
        if (m_.hasNumber) p.no = text(r[i++]);
        p.name = text(r[i++]);
        p.tele = text(r[i++]);
        p.fax = text(r[i++]);
        p.address = text(r[i++]);
        p.memo = text(r[i++]);
        out.push_back(p);
    }
    return out;
}

// Returns the first refusal, or nothing if the entry may be saved. Emptiness is tested before
// length, otherwise an empty number would get the message about fewer than 4 digits.
std::optional<Refusal> PartyTable::check(const PartyFields& f, std::optional<qint64> editingKey)
{
    if (m_.hasNumber) {
        const QString no = f.no.trimmed();
        if (no.isEmpty()) return Refusal{QStringLiteral("专柜号不能为空"), msgbox::Icon::Information, msgbox::kTitle, QStringLiteral("ComNo")};
        // The length is counted on the text as typed; a longer number gets a
        // message that says so instead of "fewer than 4".
        if (f.no.size() < 4)
            return Refusal{QStringLiteral("专柜号码是由4位阿拉伯数字组成，您输入的号码少于4位！"), msgbox::Icon::None,
                           msgbox::kProgramTitle, QStringLiteral("ComNo")};
        if (f.no.size() > 4)
            return Refusal{QStringLiteral("专柜号码是由4位阿拉伯数字组成，您输入的号码多于4位！"), msgbox::Icon::None,
                           msgbox::kProgramTitle, QStringLiteral("ComNo")};
    }
    if (f.name.trimmed().isEmpty())
        return Refusal{m_.blankNameMessage, m_.blankNameIcon, msgbox::kTitle, QStringLiteral("TxtName")};
    return takenCheck(f, editingKey);
}

// Applies to members with a number; others may repeat a name. One match is enough, so a new number
// under a name already in use is refused as well. An add passes -1, which excludes no row as long
// as keys are positive.
std::optional<Refusal> PartyTable::takenCheck(const PartyFields& f, std::optional<qint64> editingKey)
{
    if (m_.hasNumber) {
        // The POS link finds a counter by its number, so an edit gets the
        // same test as an add (the edited row itself excluded).
        const QVariant hit = db_.value(
            QStringLiteral("SELECT COUNT(*) FROM zhuangui_base WHERE (name = ? OR zhuanguiNo = ?) AND zhuangui_id <> ?"),
            {f.name.trimmed(), f.no.trimmed(), editingKey.value_or(-1)});
        if (hit.toLongLong() > 0)
            return Refusal{QStringLiteral("该专柜的信息已存在，不能保存！"), msgbox::Icon::None, msgbox::kProgramTitle, QString()};
    }
    return std::nullopt;
}

// Run by add and update within their transaction, because another program may have taken the
// number after check(). The exception leaves before the commit.
void PartyTable::refuseTaken(const PartyFields& f, std::optional<qint64> editingKey)
{
    if (const auto r = takenCheck(f, editingKey)) throw PartyRefused(*r);
}

namespace {
// Every field is a line of text typed or pasted.
PartyFields cleaned(PartyFields f)
{
    // Changes the local copy through pointers; the caller's fields stay as typed.
    for (QString* t : {&f.no, &f.name, &f.tele, &f.fax, &f.address, &f.memo}) *t = withoutControls(*t);
    return f;
}
} // namespace

qint64 PartyTable::add(const PartyFields& typed)
{
    const PartyFields f = cleaned(typed);
    const QVariantList v = values(f);
    // One mark for each bound value: six for counters, five for the others.
    const QString marks = QStringList(v.size(), QStringLiteral("?")).join(u',');
    db::Transaction tx(db_);
    refuseTaken(f, std::nullopt);
    const auto w = db_.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_.table, columnList(), marks), v);
    tx.commit();
    return w.lastInsertId.toLongLong();
}

void PartyTable::update(const PartyRow& read, const PartyFields& typed)
{
    const PartyFields f = cleaned(typed);
    QStringList sets;
    for (const QString& c : columnList().split(QStringLiteral(", "))) sets << c + QStringLiteral(" = ?");
    QVariantList v = values(f);
    // The key goes last, as its mark stands in the WHERE clause after those of the SET list.
    v << read.key;
    db::Transaction tx(db_);
    // A row that no longer exists comes back empty and so differs from `read` as well. The form
    // uses key -1 for a row it could not load, which ends here in the same way.
    if (row(read.key) != read) throw RowChangedMeanwhile(kWriteFailed);
    refuseTaken(f, read.key);
    db_.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_.table, sets.join(QStringLiteral(", ")), m_.key), v);
    tx.commit();
}

// False means that the row was already gone; the form then reads the list again.
bool PartyTable::remove(qint64 key)
{
    return db_.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_.table, m_.key), {key}).rowsAffected > 0;
}

// Proposes the number after the highest one in use and collects the used numbers, highest first,
// for the drop-down list. The proposal reserves nothing; add() tests the number again.
NumberProposal PartyTable::proposeNumber()
{
    NumberProposal p;
    const auto nos = db_.rows(QStringLiteral("SELECT DISTINCT zhuanguiNo FROM zhuangui_base ORDER BY zhuanguiNo DESC"));
    QSet<int> used;
    int highest = -1;
    for (const auto& r : nos) {
        const QString no = text(r[0]);
        if (no.isEmpty()) continue;
        p.inUse << no;
        // Nine digits always fit into an int. Other texts are listed as in use but do not count
        // towards the highest number.
        if (allDigits(no) && no.size() <= 9) {
            used.insert(no.toInt());
            highest = std::max(highest, no.toInt());
        }
    }
    if (nos.empty()) {
        p.text = QStringLiteral("0001");
        return p;
    }
    if (highest < 9999) {
        // Pads to four digits: a highest number of 41 gives 0042. If no stored number consists of
        // digits, highest is -1 and the result is 0001.
        p.text = QStringLiteral("%1").arg(std::max(highest, 0) + 1, 4, 10, QLatin1Char('0'));
        return p;
    }
    // 9999 is taken: the lowest free four-digit number, if any is left.
    for (int n = 1; n <= 9999; ++n)
        if (!used.contains(n)) {
            p.text = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
            return p;
        }
    p.noneLeft = true;
    return p;
}

// Takes the row with the lowest rowid, the same one save() writes to. The number field stays
// empty, as the company has none.
std::optional<PartyFields> CompanyRecord::load()
{
    const auto r = db_.first(QStringLiteral("SELECT name, tel, fax, address, memo FROM company_base ORDER BY rowid LIMIT 1"));
    if (!r) return std::nullopt;
    return PartyFields{QString(), text(r->value(0)), text(r->value(1)), text(r->value(2)), text(r->value(3)),
                       text(r->value(4))};
}

void CompanyRecord::save(const PartyFields& f, const std::optional<PartyFields>& read)
{
    const QString cols[] = {QStringLiteral("tel"), QStringLiteral("fax"), QStringLiteral("address"), QStringLiteral("memo")};
    const QString vals[] = {f.tele.trimmed(), f.fax.trimmed(), f.address.trimmed(), f.memo.trimmed()};
    db::Transaction t(db_);
    // Both sides empty means there was no record and there still is none, and the save goes on to
    // insert one.
    if (load() != read) throw RowChangedMeanwhile(kWriteFailed);
    const QVariant first = db_.value(QStringLiteral("SELECT rowid FROM company_base ORDER BY rowid LIMIT 1"));
    qint64 rowid;
    if (first.isNull()) {
        db_.exec(QStringLiteral("INSERT INTO company_base (name) VALUES (?)"), {f.name.trimmed()});
        // Has to follow the INSERT directly, since SQLite reports the latest insert of the
        // connection.
        rowid = db_.value(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    } else {
        rowid = first.toLongLong();
        db_.exec(QStringLiteral("UPDATE company_base SET name = ? WHERE rowid = ?"), {f.name.trimmed(), rowid});
    }
    // An empty box leaves its column as stored: clearing the fax and saving keeps the old fax
    // number. The name is written in any case.
    for (int i = 0; i < 4; ++i)
        if (!vals[i].isEmpty())
            db_.exec(QStringLiteral("UPDATE company_base SET %1 = ? WHERE rowid = ?").arg(cols[i]), {vals[i], rowid});
    t.commit();
}


} // namespace masterdata
