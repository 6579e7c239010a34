// The descriptor of one member of the combined query design
// (document_query_form): the kind source it reads and the captions, boxes,
// messages and print in which the combined queries of the document kinds
// differ.
#pragma once

#include "documents/kind_source.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace documents {

// A criterion as the run used it, for the print header.
enum class QueryField { Number, Barcode, Colour, Name, From, To, Posted, Party, Size, Empty, Party1 };

struct QueryKind {
    QString window;  // class and object name
    QString caption; // window caption
    QString title;   // big title

    // The kind's lines as this design reads them: the kind's source with
    // the combined query's own work table and, where they differ from the
    // line queries', its stamps, money rule, grid and party panel. The
    // criterion labels of the number and the party are the source's.
    KindSource source;

    enum class BarcodeMatch { BeginsWith, Equals } barcodeMatch = BarcodeMatch::BeginsWith;
    QString noHeadMessage;
    // "查询结束！" only when the run found heads but no line (with the
    // gesture "decline"); a run with lines ends without a message.
    bool endMessageOnlyWhenEmpty = false;
    QString reportTemplate; // "" = the member does not print

    QString dateLabel;   // "进货日期"
    QString partyBox;    // object name of the party criterion box
    // The party criteria by role. Empty: the role-0 criterion alone, in
    // partyBox under the source's party noun. A role whose head keeps names
    // is matched by the name as typed; one that keeps ids by the one party
    // whose name contains the text.
    struct PartyCriterion {
        int role = 0;
        QString box, label;
    };
    QList<PartyCriterion> partyCriteria;
    QList<PartyCriterion> criteria() const
    {
        if (!partyCriteria.isEmpty()) return partyCriteria;
        if (!source.kind || !source.kind->party.present()) return {};
        return {{0, partyBox, source.partyNoun}};
    }
    // The date-range boxes (each with its picker, named box + "1").
    QString fromBox = QStringLiteral("datecom");
    QString toBox = QStringLiteral("tocom");
    // The to-date's picker where its name is not box + "1".
    QString toPicker;

    // report_head slot -> the stored criterion it prints (Num and Moneny,
    // the shown totals, follow always).
    QList<QPair<QString, QueryField>> printHeader{
        {"table1", QueryField::Number},  {"Company_in", QueryField::Colour}, {"Tel_in", QueryField::From},
        {"Fax_in", QueryField::To},      {"Address_in", QueryField::Size},   {"Company_out", QueryField::Name},
        {"Tel_out", QueryField::Party},  {"fax_out", QueryField::Barcode},   {"address_out", QueryField::Posted}};
};

} // namespace documents
