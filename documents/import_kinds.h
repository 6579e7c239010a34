// The kinds of the scanned-file import: one row per calling window. A row
// says which scratch table the reading counts into, what the finishing pass
// writes, and which public slot of the calling window shows the result.
// Document members bring their rows with them (their import request); the
// other windows that import add theirs in import_kinds.cpp.
#pragma once

#include <QList>
#include <QString>

namespace documents {

struct DocumentFormMember;

enum class ImportFinish {
    DocumentLines,  // the counted pieces become lines of the open document
    Stocktaking,    // the scratch table is the result (the stock window compares)
    CompanyOpening, // the counted pieces are added to company_init_kc
    PartyOpening,   // the staging list itself is written while reading
};

struct ImportKind {
    QString kind{};      // gImportKind
    QString tempTable{}; // gImportTempTable
    QString lineTable{}; // gImportLineTable ("" when the kind reads none)
    ImportFinish finish = ImportFinish::DocumentLines;
    QString window{};    // the calling window's registry name
    QString callback{};  // its public slot called after the import

    // DocumentLines: the member whose lines are written.
    const DocumentFormMember& (*document)() = nullptr;

    // PartyOpening: the party master and the word of the unknown-party message.
    QString partyTable{}, partyKey{}, partyWord{};

    // The calling window's refusal when its party box is empty ("" = no such check).
    QString noParty{};
    QString noParty1{}; // the same for the role-1 party box
};

const QList<ImportKind>& importKinds();
// The row of gImportKind (compared exactly), or nullptr.
const ImportKind* findImportKind(const QString& kind);

} // namespace documents
