// The descriptor of one member of the combined query design
// (document_query_form): the tables, stamps, captions and messages in which
// the combined queries of the document kinds differ.
#pragma once

#include "documents/document_kind.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace documents {

struct QueryKind {
    QString window;  // class and object name
    QString caption; // window caption
    QString title;   // big title

    QString headTable;
    QString dateColumn;
    // The party: the head column holding its id, the master table matched
    // on `name`, and its key. A kind without a party leaves them empty and
    // has no party criterion and no party stamp.
    QString partyColumn;
    QString partyTable;
    QString partyKey;

    QString lineTable;
    QStringList lineColumns; // copied column for column into the work table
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

    QList<GridColumn> grid; // result grid: caption, field, format, segment

    // The party panel beside the grid: boxes showing the party of the
    // current line (found by the party stamp, which then holds its id).
    struct PanelField {
        QString box, field, caption;
    };
    QList<PanelField> partyPanel; // empty = the member has none
};

} // namespace documents
