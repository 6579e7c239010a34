/*
 * Loads shared settings from the database into the Module1 record, looks up names and segment
 * meanings for barcodes, totals document quantities, and drives the assistant character. Callers
 * pass in the database to be read, while results that several windows need are left in Module1.
 * The segment positions kept by the barcode structure load are the kind of start and length that
 * the segment lookup expects, counted from 1. Values reach the SQL as bound arguments; table and
 * column names, which cannot be bound, come from an enum or a fixed list.
 */
#include "shell/procedures.h"

#include "platform/agent/agent.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/module1.h"

#include <QSet>
#include <cmath>

// The result is put straight into SQL text by vFindSegmentMemo, so it must be the exact table
// name. A value without a case gives an empty string, which makes no valid query.
QString codeTableName(CodeTable t)
{
    switch (t) {
    case CodeTable::m_sehao: return QStringLiteral("m_sehao");
    case CodeTable::m_chima: return QStringLiteral("m_chima");
    case CodeTable::m_type: return QStringLiteral("m_type");
    case CodeTable::m_ling: return QStringLiteral("m_ling");
    case CodeTable::m_month: return QStringLiteral("m_month");
    case CodeTable::m_year: return QStringLiteral("m_year");
    case CodeTable::m_define1: return QStringLiteral("m_define1");
    case CodeTable::m_define2: return QStringLiteral("m_define2");
    case CodeTable::m_define3: return QStringLiteral("m_define3");
    }
    return {};
}

// ---------------------------------------------------------------------------
// Barcode structure

namespace {
// A column missing from the row, or text that is no number, raises DbError instead of passing as
// 0, which would read as a segment that is not set.
qint16 intColumn(const QSqlRecord& r, const char* column)
{
    const QVariant v = r.value(QString::fromLatin1(column));
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok) throw db::DbError(QStringLiteral("config.%1 holds no number").arg(QString::fromLatin1(column)));
    return qint16(n);
}

// A blank caption leaves the target alone; any other is taken as stored, with its outer spaces.
void takeName(QString& target, const QVariant& stored)
{
    if (!stored.toString().trimmed().isEmpty()) target = stored.toString();
}
} // namespace

void vLoadBarcodeStructure(db::Database& main)
{
    Module1& m = module1();
    BarcodeStructure s = m; // build the new structure apart, then assign it whole
    const auto row = main.first(QStringLiteral("SELECT * FROM config ORDER BY id LIMIT 1"));
    if (!row) {
        // Without a config row everything is cleared, the custom captions included, and
        // gBarcodeLen becomes 0.
        s = BarcodeStructure{};
    } else {
        const QSqlRecord& r = *row;
        s.gBarcodeLen = intColumn(r, "barcodelen");
        s.gLingStart = intColumn(r, "ling");
        s.gLingLen = intColumn(r, "linglen");
        s.gTypeStart = intColumn(r, "type");
        s.gTypeLen = intColumn(r, "typelen");
        s.gChimaStart = intColumn(r, "chima");
        s.gChimaLen = intColumn(r, "chimalen");
        s.gSehaoStart = intColumn(r, "sehao");
        s.gSehaoLen = intColumn(r, "sehaolen");
        s.gManStart = intColumn(r, "man");
        s.gManLen = intColumn(r, "manlen");
        s.gMonthStart = intColumn(r, "month");
        s.gMonthLen = intColumn(r, "monthlen");
        s.gYearStart = intColumn(r, "year");
        s.gYearLen = intColumn(r, "yearlen");
        s.gDefine1Start = intColumn(r, "define1");
        s.gDefine1Len = intColumn(r, "define1len");
        s.gDefine2Start = intColumn(r, "define2");
        s.gDefine2Len = intColumn(r, "define2len");
        s.gDefine3Start = intColumn(r, "define3");
        s.gDefine3Len = intColumn(r, "define3len");
        // Since s began as a copy of the current structure, a blank caption here keeps the one
        // loaded earlier.
        takeName(s.gDefine1Name, r.value(QStringLiteral("define1name")));
        takeName(s.gDefine2Name, r.value(QStringLiteral("define2name")));
        takeName(s.gDefine3Name, r.value(QStringLiteral("define3name")));
    }
    // Assigns only the base part, leaving the rights, paths and other Module1 fields untouched. An
    // exception from any column above skips this line, so the previous structure stays complete.
    static_cast<BarcodeStructure&>(m) = s;
}

// ---------------------------------------------------------------------------
// Company header

void vLoadCompanyHeader(db::Database& main)
{
    Module1& m = module1();
    const auto row = main.first(QStringLiteral("SELECT name, tel, fax, address FROM company_base ORDER BY rowid LIMIT 1"));
    // With no company row the header keeps its present values.
    if (!row) return;
    // The order must match the columns of the SELECT, since the loop pairs them by index.
    QString* fields[] = {&m.gCompanyName, &m.gCompanyTel, &m.gCompanyFax, &m.gCompanyAddress};
    for (int i = 0; i < 4; ++i) {
        const QString v = row->value(i).toString();
        // A blank column does not erase what is already held, so a partly filled row updates only
        // the fields it has.
        if (!v.trimmed().isEmpty()) *fields[i] = v;
    }
}

// ---------------------------------------------------------------------------
// Lookups

QString vFindNameFromBarcode(db::Database& product, const QString& barcode)
{
    Module1& m = module1();
    const auto row = product.first(QStringLiteral("SELECT Name FROM bar WHERE Barcode = ? ORDER BY rowid LIMIT 1"),
                                   {barcode});
    // The marker text means that no row matched; a row whose name is NULL gives an empty string
    // instead. The result is both stored for other windows and returned.
    m.gLookupText = row ? row->value(0).toString() : QStringLiteral("unkown");
    return m.gLookupText;
}

// Cuts a segment out of the trimmed barcode, with start counted from 1. For " AB12345 ", start 3
// and length 2 give "12"; start 7 and length 3 give just "5", because the text ends there.
QString segmentCode(const QString& barcode, int start, int length)
{
    if (start < 1 || length < 1) return {};
    // Past the barcode's end the code is empty text, never Null: a code
    // table's row of the empty code is found like any other.
    const QString code = barcode.trimmed().mid(start - 1, length);
    return code.isNull() ? QStringLiteral("") : code;
}

// Three outcomes are possible: empty text when the segment is not set or its memo is NULL,
// "unknown" when the code has no row, and otherwise the memo. Should several rows share a code,
// the one with the lowest rowid counts.
QString vFindSegmentMemo(db::Database& main, const QString& barcode, CodeTable table, int start, int length)
{
    Module1& m = module1();
    m.gLookupText.clear(); // whatever happens below, the last lookup's text is not reused
    // An unset segment, with start or length 0, is answered without a query.
    if (start < 1 || length < 1) return m.gLookupText;

    const auto row = main.first(
        QStringLiteral("SELECT memo FROM %1 WHERE id = ? ORDER BY rowid LIMIT 1").arg(codeTableName(table)),
        {segmentCode(barcode, start, length)});
    if (!row) m.gLookupText = QStringLiteral("unknown");
    else if (!row->isNull(0)) m.gLookupText = row->value(0).toString();
    return m.gLookupText;
}

// ---------------------------------------------------------------------------
// Quantity since a date

namespace {
// The document kinds' head and line tables (with the posted-line copies),
// and the head date columns: the only names vGetQtySinceDate accepts.
const QSet<QString>& documentTables()
{
    // Entries must be lower case, because checkedName lowers a name before looking it up. Heads
    // and lines share one set, so passing a head with its own line table is up to the caller.
    static const QSet<QString> names{
        QStringLiteral("cycg_head"),          QStringLiteral("cycg_input"),
        QStringLiteral("zhuangui_head"),      QStringLiteral("zhuangui_body"),      QStringLiteral("zhuangui_body_kc"),
        QStringLiteral("zhuangui_head_sale"), QStringLiteral("zhuangui_body_sale"), QStringLiteral("zhuangui_kc_body_sale"),
        QStringLiteral("saler_head"),         QStringLiteral("saler_body"),         QStringLiteral("saler_body_kc"),
        QStringLiteral("saler_head_sale"),    QStringLiteral("saler_body_sale"),    QStringLiteral("saler_kc_body_sale"),
        QStringLiteral("work_head"),          QStringLiteral("work_body"),          QStringLiteral("work_body_kc"),
        QStringLiteral("company_back_head"),  QStringLiteral("company_back_body"),  QStringLiteral("company_back_body_kc"),
        QStringLiteral("zhuangui_back_head"), QStringLiteral("zhuangui_back_body"), QStringLiteral("zhuangui_back_body_kc"),
        QStringLiteral("saler_back_head"),    QStringLiteral("saler_back_body"),    QStringLiteral("saler_back_body_kc"),
        QStringLiteral("zhuangui_diaohuo_head"), QStringLiteral("zhuangui_diaohuo_body"), QStringLiteral("zhuangui_diaohuo_body_kc"),
        QStringLiteral("saler_diaohuo_head"), QStringLiteral("saler_diaohuo_body"), QStringLiteral("saler_diaohuo_body_kc"),
    };
    return names;
}

// Accepts a name in any letter case and with outer spaces, and returns the listed form, which is
// what goes into the SQL. Anything else throws before a query is built.
QString checkedName(const QString& name, const QSet<QString>& allowed)
{
    const QString lower = name.trimmed().toLower();
    if (!allowed.contains(lower)) throw std::invalid_argument("not a document table or date column: " + name.toStdString());
    return lower;
}

qint64 roundHalfEven(double v) { return qint64(std::nearbyint(v)); } // default rounding mode: to even
} // namespace

// Joins a numeric head key to a line key kept as text. Both equalities must hold: for head 12 a
// line key stored as the text '12' matches, while '012' fails the first one although it casts to
// 12. Each side also appears once without a cast, so a lookup can start from either table.
QString linesOfHead(const QString& head, const QString& line)
{
    return QStringLiteral("%2.no1 = CAST(%1.no1 AS TEXT) AND %1.no1 = CAST(%2.no1 AS INTEGER)").arg(head, line);
}

qint32 vGetQtySinceDate(db::Database& main, const QString& partyId, const QString& dateColumn,
                        const QDate& startDate, const QString& headTable, const QString& lineTable,
                        const QString& barcode)
{
    static const QSet<QString> dateColumns{QStringLiteral("date"), QStringLiteral("buydate")};
    const QString head = checkedName(headTable, documentTables());
    const QString line = checkedName(lineTable, documentTables());
    const QString dateCol = checkedName(dateColumn, dateColumns);

    // Only heads with a non-empty flag count, and the start date itself is included. The
    // four-argument arg() fills the places in one pass, so inserted text is not scanned again for
    // place markers.
    QString sql = QStringLiteral(
                      "SELECT l.amount1 FROM %1 h JOIN %2 l ON %4 "
                      "WHERE h.flag IS NOT NULL AND h.flag <> '' AND h.\"%3\" >= ? AND l.barcode = ?")
                      .arg(head, line, dateCol, linesOfHead());
    QVariantList args{isoDate(startDate), barcode.trimmed()};
    const QString party = partyId.trimmed();
    // An empty party id drops the condition and totals the barcode over every party.
    if (!party.isEmpty()) {
        sql += QStringLiteral(" AND l.idname = ?");
        args << party;
    }
    qint64 sum = 0;
    // Each line is rounded before it is added, so the total can differ from a rounded sum: 2.5 and
    // 2.5 give 2 + 2 = 4, not 5. No matching lines give 0.
    for (const QVariantList& row : main.rows(sql, args)) sum += roundHalfEven(numVal(row[0].toString()));
    return qint32(sum);
}

// ---------------------------------------------------------------------------
// Assistant

void vAgentPlay(const QString& animation)
{
    Module1& m = module1();
    // Both are needed: the flag says the assistant is switched on, the pointer that a character
    // exists.
    if (!m.gAgentShown || !m.gAgentChar) return;
    try {
        m.gAgentChar->show();
        m.gAgentChar->play(animation);
    } catch (...) {
        // The assistant is decoration: a failing character never stops the work.
    }
}

void vAgentStopAndPlay(const QString& animation)
{
    Module1& m = module1();
    if (!m.gAgentShown || !m.gAgentChar) return;
    // Has its own try block so that a failure to stop still lets the new animation play;
    // vAgentPlay handles its own failures.
    try {
        m.gAgentChar->stopAll();
    } catch (...) {
    }
    vAgentPlay(animation);
}
