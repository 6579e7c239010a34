// The shared lookup and stock-counter procedures every window uses.
// Values go into statements as bound values; table and column names come
// only from the fixed lists below, never from text a user typed.
#pragma once

#include <QDate>
#include <QString>

namespace db {
class Database;
}

// The nine code tables, one per barcode segment.
enum class CodeTable { m_sehao, m_chima, m_type, m_ling, m_month, m_year, m_define1, m_define2, m_define3 };
QString codeTableName(CodeTable t);

// Copies name, tel, fax and address of the first company_base row into the
// company header, each only when it is not blank; no row changes nothing.
void vLoadCompanyHeader(db::Database& main);

// Copies the `config` row of the main database into the shared state; with
// no row the structure is all 0 and the names empty. A custom name that is
// blank keeps the previous name. A failing read leaves the structure as it
// was and throws.
void vLoadBarcodeStructure(db::Database& main);

// gLookupText := the Name of the price-list row whose Barcode equals the
// barcode exactly as given (no trimming), or "unkown" when there is none.
QString vFindNameFromBarcode(db::Database& product, const QString& barcode);

// Cuts `length` characters from the 1-based `start` of the trimmed barcode
// and looks the code up in the code table: gLookupText := its memo, or
// "unknown" when the code has no row. A lookup that cannot be made (start
// or length not positive, a Null memo) yields "" for this call, never the
// previous lookup's text.
QString vFindSegmentMemo(db::Database& main, const QString& barcode, CodeTable table, int start, int length);

// The segment code itself, as vFindSegmentMemo cuts it.
QString segmentCode(const QString& barcode, int start, int length);

// The join of a document's lines (alias `line`) to their head (`head`):
// lines keep the head's no1 as text. The integer equality beside the text
// one selects the same rows and lets SQLite reach a head by its key from a
// line, as well as the lines by their no1 index from a head, whichever side
// a query narrows first.
QString linesOfHead(const QString& head = QStringLiteral("h"), const QString& line = QStringLiteral("l"));

// Sum of the quantities (each rounded to a whole number, halves to even) of
// the barcode's lines in posted heads dated on or after startDate. The head
// and line tables and the date column must be one of the document kinds'.
qint32 vGetQtySinceDate(db::Database& main, const QString& partyId, const QString& dateColumn,
                        const QDate& startDate, const QString& headTable, const QString& lineTable,
                        const QString& barcode);

// The assistant plays an animation only while it is shown; it never fails
// its caller.
void vAgentPlay(const QString& animation);
void vAgentStopAndPlay(const QString& animation);
