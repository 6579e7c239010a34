/*
 * Keeps an INI file in memory as its raw lines plus an index of the key lines, and writes it back
 * whole. The constructor finds and splits the file, and parse() builds entries_ from lines_. Reads
 * go through entries_; changes are made to lines_, after which parse() must run again before
 * save(), since entries hold line numbers. Comments and lines that are not understood stay in
 * lines_ and so survive a rewrite. ServerSettings::read sits on top and supplies the defaults.
 */
#include "pos_transfer/inifile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <limits>
#include <optional>

namespace pos {

namespace {
// An exact match wins over one differing in case. With no match the name is returned as given, so
// a later save() creates the file under it.
QString findCaseInsensitive(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(name);
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The section a header line opens; empty when the line is no header.
std::optional<QString> sectionHeader(const QString& raw)
{
    const QString line = raw.trimmed();
    if (!line.startsWith(u'[')) return std::nullopt;
    const qsizetype close = line.indexOf(u']');
    // For "[OUT]" the bracket is at 4, so three characters are taken: "OUT". Without a closing
    // bracket the rest of the line is the name.
    return line.mid(1, close < 0 ? -1 : close - 1).trimmed();
}
} // namespace

IniFile::IniFile(const QString& folder, const QString& name) : path_(findCaseInsensitive(folder, name))
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray all = f.readAll();
    // save() ends each line with a line break, so keeping the empty piece after the last one would
    // add a blank line at every rewrite.
    if (all.endsWith('\n')) all.chop(1);
    if (all.isEmpty()) return;
    for (QByteArray raw : all.split('\n')) {
        // Left in place, the carriage return would be doubled when save() adds its own.
        if (raw.endsWith('\r')) raw.chop(1);
        lines_ << QString::fromUtf8(raw);
    }
    parse();
}

// Keys above the first header are filed under an empty section name.
void IniFile::parse()
{
    entries_.clear();
    QString section;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (auto header = sectionHeader(lines_[i])) {
            section = *header;
            continue;
        }
        const QString line = lines_[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines with no "=" or with nothing before it. Only the first "=" divides, so
        // "A=b=c" gives the value "b=c".
        if (eq <= 0) continue;
        entries_.append({section, line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), i});
    }
}

// QSaveFile writes to a temporary file that replaces the old one in commit(), so a failure leaves
// the old file whole. commit() also reports failed writes, which is why the loop does not check
// them.
bool IniFile::save() const
{
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Readable by its owner only, as every file the server writes, also
    // where an older one was readable by others.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    for (const QString& line : lines_) f.write(line.toUtf8() + "\r\n");
    return f.commit();
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString line = key + u'=' + value;
    qsizetype lastOfSection = -1;
    for (const Entry& e : entries_) {
        if (!sameName(e.section, section)) continue;
        if (sameName(e.key, key)) {
            // The whole line is replaced, with the key spelled as the caller gave it. After
            // parse() the reference e is no longer valid, as entries_ has been rebuilt.
            lines_[e.line] = line;
            parse();
            return save();
        }
    }
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (auto header = sectionHeader(lines_[i]); header && sameName(*header, section)) {
            lastOfSection = i;
            // Trailing blank lines are passed over: with "[OUT]", "JRQPort1=81", "" and "[TILLS]",
            // a new key goes in at index 2, ahead of the blank line.
            for (qsizetype j = i + 1; j < lines_.size() && !sectionHeader(lines_[j]); ++j)
                if (!lines_[j].trimmed().isEmpty()) lastOfSection = j;
            break;
        }
    }
    if (lastOfSection < 0) {
        lines_ << u'[' + section + u']';
        lastOfSection = lines_.size() - 1;
    }
    lines_.insert(lastOfSection + 1, line);
    parse();
    return save();
}

bool IniFile::clearSection(const QString& section)
{
    QStringList kept;
    bool inside = false;
    for (const QString& line : std::as_const(lines_)) {
        // Each header decides anew, so repeated sections go too, along with their comments; lines
        // before the first header are kept.
        if (auto header = sectionHeader(line)) inside = sameName(*header, section);
        if (!inside) kept << line;
    }
    // Nothing was removed, so the file is not rewritten.
    if (kept.size() == lines_.size()) return true;
    lines_ = kept;
    parse();
    return save();
}

QString IniFile::getString(const QString& section, const QString& key, const QString& defaultValue,
                           int maxChars) const
{
    QString value = defaultValue;
    for (const Entry& e : entries_) {
        if (sameName(e.section, section) && sameName(e.key, key)) {
            value = e.value;
            break;
        }
    }
    // The cut applies to the default as well.
    return maxChars > 0 ? value.left(maxChars) : value;
}

int IniFile::getInt(const QString& section, const QString& key, int defaultValue) const
{
    // Tells a missing key from an empty value: the first gives the default, the second 0.
    const QString marker = QStringLiteral("\x01missing");
    const QString text = getString(section, key, marker);
    if (text == marker) return defaultValue;
    qint64 value = 0;
    for (QChar c : text) {
        // "81abc" gives 81, while "-5" stops at once and gives 0.
        if (!c.isDigit()) break;
        value = value * 10 + c.digitValue();
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is;
        // "4294967296" gives 2147483647.
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

ServerSettings ServerSettings::read(const IniFile& ini)
{
    ServerSettings s;
    s.port1 = ini.getInt(QStringLiteral("OUT"), QStringLiteral("JRQPort1"), 81);
    s.port2 = ini.getInt(QStringLiteral("OUT"), QStringLiteral("JRQPort2"), 82);
    s.productDatabase = ini.getString(QStringLiteral("DATABASE"), QStringLiteral("ProductDatabase"));
    // Blank pieces are dropped and the others trimmed: "a, ,b," gives "a" and "b".
    for (const QString& a : ini.getString(QStringLiteral("TILLS"), QStringLiteral("Allow")).split(u',', Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty()) s.allowedTills << a.trimmed();
    return s;
}

} // namespace pos
