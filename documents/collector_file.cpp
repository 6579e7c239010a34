#include "documents/collector_file.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <stdexcept>

namespace documents {

CollectorReading CollectorParser::read(const QString& input)
{
    if (input.size() > kMaxLine) throw std::length_error("collector line longer than 32767 characters");
    const QString line = input.trimmed();
    // Only the first four commas cut fields; a fifth field keeps its commas.
    QList<int> commas;
    for (int i = 0; i < line.size() && commas.size() < 4; ++i)
        if (line[i] == u',') commas << i;

    // No field comma (none at all, or only a leading one): one more piece
    // of the barcode before, under the same remark and party.
    if (commas.isEmpty() || (commas.size() == 1 && commas[0] == 0)) {
        CollectorReading r = state_;
        r.repeat = true;
        return r;
    }
    auto field = [&](int n) { // 0-based field n
        const int from = n == 0 ? 0 : commas[n - 1] + 1;
        const int to = n < commas.size() ? commas[n] : int(line.size());
        return line.mid(from, to - from).trimmed();
    };
    state_.remark = field(0);
    if (commas.size() >= 4) {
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
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace documents
