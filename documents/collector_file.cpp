#include "documents/collector_file.h"

#include <QStringDecoder>
#include <stdexcept>

namespace documents {

CollectorReading CollectorParser::read(const QString& input)
{
    if (input.size() > kMaxLine) throw std::length_error("collector line longer than 32767 characters");
    if (input.contains(QChar::ReplacementCharacter)) throw std::invalid_argument("collector line whose bytes do not decode");
    const QString line = input.trimmed();
    // Only the first four commas cut fields; a fifth field keeps its commas.
    int commas[4];
    int found = 0;
    for (int i = 0; i < line.size() && found < 4; ++i)
        if (line[i] == u',') commas[found++] = i;

    // No field comma (none at all, or only a leading one): one more piece
    // of the barcode before, under the same remark and party.
    if (found == 0 || (found == 1 && commas[0] == 0)) {
        CollectorReading r = state_;
        r.repeat = true;
        return r;
    }
    auto field = [&](int n) { // 0-based field n
        const int from = n == 0 ? 0 : commas[n - 1] + 1;
        const int to = n < found ? commas[n] : int(line.size());
        return line.mid(from, to - from).trimmed();
    };
    state_.remark = field(0);
    if (found >= 4) {
        state_.party = field(1);
        state_.barcode = field(3);
    } else {
        state_.barcode = field(1);
    }
    state_.repeat = false;
    return state_;
}

namespace {

// Cuts a text (or its bytes) into lines at CR LF, CR or LF; a line end at
// the very end does not start another line.
template <typename Text>
QList<Text> cutLines(const Text& text)
{
    QList<Text> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines << text.mid(from, i - from);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        from = i + 1;
    }
    lines << text.mid(from);
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString decodeGbk(const QByteArray& bytes, bool* failed = nullptr)
{
    QStringDecoder gbk("GB18030", QStringConverter::Flag::Stateless);
    const QString text = gbk.decode(bytes);
    if (failed) *failed = gbk.hasError();
    return text;
}

} // namespace

QStringList collectorLines(const QByteArray& bytes)
{
    bool failed = false;
    const QString text = decodeGbk(bytes, &failed);
    if (text.isEmpty() && !failed) return {};
    if (!failed) return cutLines(text);
    // Some bytes do not decode (a character cut off at the end of the
    // file): the lines are decoded one by one, CR and LF being no part of
    // any character, and a line that fails holds the replacement character
    // the parser refuses it by, also where the decoder dropped its bytes.
    QStringList lines;
    for (const QByteArray& line : cutLines(bytes)) {
        QString decoded = decodeGbk(line, &failed);
        if (failed && !decoded.contains(QChar::ReplacementCharacter)) decoded += QChar::ReplacementCharacter;
        lines << decoded;
    }
    return lines;
}

} // namespace documents
