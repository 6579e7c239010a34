// The money range of a document line, checked before anything is written:
// the typed price, and the line's amount after the entry (merged into the
// document's line of the same barcode when it is not an overwrite).
#pragma once

#include "documents/document_service.h"
#include "documents/document_types.h"

namespace documents {

Guard checkMoneyRange(db::Database& main, const QString& lineTable, const LineEntry& entry, qint64 no1,
                      qint64 loadedRowid);

} // namespace documents
