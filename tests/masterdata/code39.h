// A Code 39 reader of our own for the tests: it reads a module pattern
// ('1' bar, '0' space) back into its characters, start and stop included.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>

namespace code39 {
// Code 39: five bars and four spaces per character, three of them wide.
inline const QHash<QString, QChar>& table()
{
    static const QHash<QString, QChar> t = [] {
        const std::pair<const char*, char> rows[] = {
            {"nnnwwnwnn", '0'}, {"wnnwnnnnw", '1'}, {"nnwwnnnnw", '2'}, {"wnwwnnnnn", '3'}, {"nnnwwnnnw", '4'},
            {"wnnwwnnnn", '5'}, {"nnwwwnnnn", '6'}, {"nnnwnnwnw", '7'}, {"wnnwnnwnn", '8'}, {"nnwwnnwnn", '9'},
            {"wnnnnwnnw", 'A'}, {"nnwnnwnnw", 'B'}, {"wnwnnwnnn", 'C'}, {"nnnnwwnnw", 'D'}, {"wnnnwwnnn", 'E'},
            {"nnwnwwnnn", 'F'}, {"nnnnnwwnw", 'G'}, {"wnnnnwwnn", 'H'}, {"nnwnnwwnn", 'I'}, {"nnnnwwwnn", 'J'},
            {"wnnnnnnww", 'K'}, {"nnwnnnnww", 'L'}, {"wnwnnnnwn", 'M'}, {"nnnnwnnww", 'N'}, {"wnnnwnnwn", 'O'},
            {"nnwnwnnwn", 'P'}, {"nnnnnnwww", 'Q'}, {"wnnnnnwwn", 'R'}, {"nnwnnnwwn", 'S'}, {"nnnnwnwwn", 'T'},
            {"wwnnnnnnw", 'U'}, {"nwwnnnnnw", 'V'}, {"wwwnnnnnn", 'W'}, {"nwnnwnnnw", 'X'}, {"wwnnwnnnn", 'Y'},
            {"nwwnwnnnn", 'Z'}, {"nwnnnnwnw", '-'}, {"wwnnnnwnn", '.'}, {"nwwnnnwnn", ' '}, {"nwnnwnwnn", '*'},
        };
        QHash<QString, QChar> h;
        for (const auto& [p, c] : rows) h.insert(QString::fromLatin1(p), QChar::fromLatin1(c));
        return h;
    }();
    return t;
}

// Run lengths of the pattern, read as narrow (1 module) or wide.
inline QString decode(const QString& modules)
{
    QList<int> runs;
    for (int i = 0; i < modules.size();) {
        int j = i;
        while (j < modules.size() && modules[j] == modules[i]) ++j;
        runs << j - i;
        i = j;
    }
    QString out;
    // Characters are 9 elements followed by one narrow gap.
    for (int i = 0; i + 9 <= runs.size(); i += 10) {
        QString nw;
        for (int k = 0; k < 9; ++k) nw += runs[i + k] > 1 ? u'w' : u'n';
        out += table().value(nw, QChar(u'?'));
    }
    return out;
}
// A row of pixels (true = dark) read as a scanner reads it: the quiet
// zones are dropped and every run is measured in the narrowest run's width,
// which must divide it whole ("" when a run is no whole number of modules).
inline QString modulesFromPixels(const QList<bool>& dark)
{
    const qsizetype first = dark.indexOf(true), last = dark.lastIndexOf(true);
    if (first < 0) return {};
    QList<int> runs;
    for (qsizetype i = first; i <= last;) {
        qsizetype j = i;
        while (j <= last && dark[j] == dark[i]) ++j;
        runs << int(j - i);
        i = j;
    }
    const int module = *std::min_element(runs.begin(), runs.end());
    QString out;
    for (int r = 0; r < runs.size(); ++r) {
        if (runs[r] % module) return {};
        out += QString(runs[r] / module, r % 2 ? u'0' : u'1');
    }
    return out;
}
} // namespace code39
