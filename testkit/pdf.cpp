#include "testkit/pdf.h"

#include <QFont>
#include <QHash>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace testkit {

namespace {
QString run(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed on " << args.join(u' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

namespace {
// Qt's PDF writer gives each embedded glyph the lowest code point that maps
// to it. The CJK font draws radicals (U+2E80-U+2FDF) and ideographs with the
// same glyphs, so 日 comes back as the radical ⽇. Map such radicals back to
// the ideograph of the same glyph, so tests compare the text as written.
QString undoRadicals(const QString& text)
{
    static const QHash<char16_t, char16_t> back = [] {
        QHash<char16_t, char16_t> out;
        const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK SC")));
        if (!font.isValid()) return out;
        QHash<quint32, char16_t> ideographOfGlyph;
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c) {
            const QList<quint32> g = font.glyphIndexesForString(QString(QChar(c)));
            if (!g.isEmpty() && g[0] != 0 && !ideographOfGlyph.contains(g[0])) ideographOfGlyph.insert(g[0], c);
        }
        for (char16_t c = 0x2E80; c <= 0x2FDF; ++c) {
            const QList<quint32> g = font.glyphIndexesForString(QString(QChar(c)));
            if (!g.isEmpty() && ideographOfGlyph.contains(g[0])) out.insert(c, ideographOfGlyph.value(g[0]));
        }
        return out;
    }();
    QString out = text;
    for (QChar& c : out)
        if (const auto it = back.constFind(c.unicode()); it != back.constEnd()) c = QChar(*it);
    return out;
}
} // namespace

QString pdfText(const QString& pdf)
{
    return undoRadicals(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
}

int pdfPages(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace testkit
