/*
 * Offers a fixed list of character files and keeps the user's pick as one line of text.
 */
#include "platform/agent/agent.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace agent {

namespace {
QString choiceFile(const QString& folder) { return QDir(folder).filePath(QStringLiteral("agent.txt")); }
} // namespace

QStringList characters() { return {QStringLiteral("merlin.acs"), QStringLiteral("peedy.acs")}; }

QString defaultCharacter() { return characters().first(); }

QString loadChoice(const QString& programFolder)
{
    QFile f(choiceFile(programFolder));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return defaultCharacter();
    const QString name = QString::fromUtf8(f.readLine()).trimmed();
    // Case is ignored and the name returned in lower case: "Merlin.ACS" gives "merlin.acs", an
    // empty line the default.
    return characters().contains(name, Qt::CaseInsensitive) ? name.toLower() : defaultCharacter();
}

bool saveChoice(const QString& programFolder, const QString& character)
{
    // The old file stays until commit() replaces it, and commit() fails if the write did.
    QSaveFile f(choiceFile(programFolder));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    f.write(character.toUtf8() + '\n');
    return f.commit();
}

} // namespace agent
