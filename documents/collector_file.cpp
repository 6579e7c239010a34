#include "documents/collector_file.h"

#include <QStringDecoder>
#include <stdexcept>

namespace documents {

CollectorReading CollectorParser::read(const QString& input)
{
    if (input.size() > kMaxLine) throw std::length_error("collector line longer than 32767 characters");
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

QStringList collectorLines(const QByteArray& bytes)
{
    QStringDecoder gbk("GB18030", QStringConverter::Flag::Stateless);
    const QString text = gbk.decode(bytes);
    if (text.isEmpty()) return {};
    // A line ends at CR LF, CR or LF.
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(from, i - from);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        from = i + 1;
    }
    lines << text.mid(from);
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace documents
