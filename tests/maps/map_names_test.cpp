// The maps (every Markdown file: README.md, docs/ARCHITECTURE.md,
// docs/GLOSSARY.md, each folder's README.md) name the code in backticks; a name that is no longer in the code sends a newcomer
// looking for what is gone. Every such name must be in the code: a path or
// file name a file of the repository (a bare file name in a folder's map:
// one of that folder's, or a name the code writes, such as Receive.txt), any
// other name a word of the sources. Spans with blanks are code, not a name;
// spans with <, * or MMDD are patterns; build/ is made by the build.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral(SOURCE_ROOT);

QString read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Repository {
    QStringList files; // relative to the root
    QString code;      // every source text, joined
    QSet<QString> words;

    Repository()
    {
        static const QRegularExpression source(
            QStringLiteral("\\.(h|cpp|sql|cmake|txt|rpt|json|scenario)$|^scripts/|run-all$"));
        static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        const QDir root(kRoot);
        QDirIterator it(kRoot, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = root.relativeFilePath(it.next());
            if (p.startsWith(QLatin1String("build")) || p.startsWith(QLatin1String(".git"))) continue;
            files << p;
            if (p.contains(source)) code += read(it.filePath()) + u'\n';
        }
        for (auto m = word.globalMatch(code); m.hasNext();) words << m.next().captured();
    }

    bool holdsFile(const QString& name, const QString& folder) const
    {
        const QStringList places = folder.isEmpty() ? QStringList{name} : QStringList{name, folder + u'/' + name};
        for (const QString& p : files)
            for (const QString& place : places)
                if (p == place || p.startsWith(place + u'/')) return true;
        if (folder.isEmpty() && !name.contains(u'/'))
            for (const QString& p : files)
                if (p.section(u'/', -1) == name) return true;
        return code.contains(name);
    }
};

// The names of `map` that the repository does not hold.
QStringList missingNames(const Repository& repo, const QString& map)
{
    static const QRegularExpression fenced(QStringLiteral("```.*?```"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression span(QStringLiteral("`([^`\n]+)`"));
    static const QRegularExpression pattern(QStringLiteral("\\s|[<*]|MMDD|[^\\x00-\\x7f]"));
    static const QRegularExpression fileName(QStringLiteral("\\.(h|cpp|sql|md|cmake|txt|rpt|db|png|json|scenario)$"));
    static const QRegularExpression separator(QStringLiteral("::|\\.|->"));
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The maps at the top and in docs/ speak of the whole repository.
    const QString folder = map.startsWith(QLatin1String("docs/")) || !map.contains(u'/') ? QString() : map.section(u'/', 0, -2);
    QStringList missing;
    const QString text = read(QDir(kRoot).filePath(map)).remove(fenced);
    for (auto m = span.globalMatch(text); m.hasNext();) {
        QString name = m.next().captured(1).trimmed();
        if (name.contains(pattern) || name.startsWith(QLatin1String("build/")) || name == u"./") continue;
        if (name.endsWith(QLatin1String("()"))) name.chop(2);
        if (name.contains(u'/') || name.contains(fileName)) {
            if (!repo.holdsFile(name.endsWith(u'/') ? name.chopped(1) : name, folder)) missing << name;
            continue;
        }
        for (const QString& part : name.split(separator, Qt::SkipEmptyParts))
            if (part.contains(identifier) && !repo.words.contains(part)) {
                missing << name;
                break;
            }
    }
    return missing;
}

TEST(MapNames, EveryCodeNameInAMapIsInTheCode)
{
    const Repository repo;
    QStringList maps;
    for (const QString& f : repo.files)
        if (f.endsWith(QLatin1String(".md"))) maps << f;
    for (const char* map : {"README.md", "docs/ARCHITECTURE.md", "docs/GLOSSARY.md", "documents/README.md"})
        ASSERT_TRUE(maps.contains(QLatin1String(map))) << map << " is not read";
    ASSERT_GT(maps.size(), 10);
    for (const QString& map : maps)
        EXPECT_EQ(missingNames(repo, map).join(QStringLiteral(", ")).toStdString(), "") << map.toStdString();
}

} // namespace
