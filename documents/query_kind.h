// The descriptor of one member of the combined query design
// (document_query_form): the tables, stamps, captions and messages in which
// the combined queries of the document kinds differ.
#pragma once

#include "documents/document_member.h"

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

    // The document kind queried: its head and line tables, date column and
    // party (a kind without a party has no party criterion and no party
    // stamp); its lines are copied column for column into the work table.
    const DocumentKind* kind = nullptr;
    QString workTable;
    QString dateStamp;  // work-table column receiving the head's date
    QString partyStamp; // work-table column receiving the party's name
    bool partyStampIsId = false; // the stamp is the head's party id, not its name
    bool roundLineMoney = false; // each line's amount enters the total rounded to cents

    enum class BarcodeMatch { BeginsWith, Equals } barcodeMatch = BarcodeMatch::BeginsWith;
    QString noHeadMessage;
    // "查询结束！" only when the run found heads but no line (with the
    // gesture "decline"); a run with lines ends without a message.
    bool endMessageOnlyWhenEmpty = false;
    QString reportTemplate; // "" = the member does not print

    QString numberLabel; // "进货单号"
    QString dateLabel;   // "进货日期"
    QString partyLabel;  // "供应商"
    QString partyBox;    // object name of the party criterion box
    // The party criteria by role. Empty: the role-0 criterion alone, in
    // partyBox under partyLabel. A role whose head keeps names is matched
    // by the name as typed; one that keeps ids by the one party whose name
    // contains the text.
    struct PartyCriterion {
        int role = 0;
        QString box, label;
    };
    QList<PartyCriterion> partyCriteria;
    QList<PartyCriterion> criteria() const
    {
        if (!partyCriteria.isEmpty()) return partyCriteria;
        if (!kind || !kind->party.present()) return {};
        return {{0, partyBox, partyLabel}};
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

    QList<GridColumn> grid; // result grid: caption, field, format, segment

    // The party panel beside the grid: boxes showing the party of the
    // current line (found by the party stamp when it holds the id, else
    // through the line's document).
    struct PanelField {
        QString box, field, caption;
    };
    QList<PanelField> partyPanel; // empty = the member has none
    // The work-table column holding the id of the panel's party ("" = the
    // party stamp, or the line's document); kinds whose heads keep names.
    QString panelPartyColumn;
    // Boxes beside the panel that show a column of the current work row as
    // it stands (the other party's name).
    QList<PanelField> rowPanel;
};

} // namespace documents
