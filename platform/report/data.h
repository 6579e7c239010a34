// The figures a template prints, read from its data file in one go, so a
// preview keeps showing what was there when the report was started.
#pragma once

#include "platform/report/template.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace db {
class Database;
}

namespace report {

struct ReportData {
    std::vector<QVariantList> body; // one entry per row, values in the template's column order
    std::vector<QStringList> headRows;  // printed texts of the head items, by row
    std::vector<QStringList> totalRows; // printed texts of the totals items, by row
    QString name;                       // the head row's value of the template's name column
    QDate printDate;                    // the day the report was started ("{date}"), or none
};

// Reads the head row (when the template prints any of it) and the body rows.
// Table and column names are checked against the database before they are
// put into a statement. Throws ReportError (DataFailed) naming the table or
// column that is missing, or the database's failure.
ReportData readData(db::Database& data, const Template& t);

// "caption" + value, the way a head or totals item is printed.
QString itemText(const Item& item, const QString& value);

} // namespace report
