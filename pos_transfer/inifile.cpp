#include "pos_transfer/inifile.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace pos {

namespace {
QString findCaseInsensitive(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(name);
}
} // namespace

IniFile::IniFile(const QString& folder, const QString& name) : path_(findCaseInsensitive(folder, name))
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return;
    QString section;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            section = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        entries_.append({section, line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
}

QString IniFile::getString(const QString& section, const QString& key, const QString& defaultValue,
                           int maxChars) const
{
    QString value = defaultValue;
    for (const Entry& e : entries_) {
        if (e.section.compare(section, Qt::CaseInsensitive) == 0 && e.key.compare(key, Qt::CaseInsensitive) == 0) {
            value = e.value;
            break;
        }
    }
    return maxChars > 0 ? value.left(maxChars) : value;
}

int IniFile::getInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString marker = QStringLiteral("\x01missing");
    const QString text = getString(section, key, marker);
    if (text == marker) return defaultValue;
    qint64 value = 0;
    for (QChar c : text) {
        if (!c.isDigit()) break;
        value = value * 10 + c.digitValue();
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
    for (const QString& a : ini.getString(QStringLiteral("TILLS"), QStringLiteral("Allow")).split(u',', Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty()) s.allowedTills << a.trimmed();
    return s;
}

} // namespace pos
