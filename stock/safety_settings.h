// Safety-stock settings: per holder (the company, one counter, one
// distributor) and barcode, the four numbers the alarm runs hand to the
// stock-alarm control. Each kind of holder keeps them in its own table; a
// holder's row of barcode "0" stands for all its barcodes.
#pragma once

#include "platform/db/statement.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <string_view>

namespace db {
class Database;
}

namespace stock {

enum class HolderKind { Company, Counter, Distributor };

// What the settings windows and the alarm list need to know of a kind of
// holder.
struct HolderKindInfo {
    HolderKind kind;
    QString settingsTable;  // setsafe_company, setsafe_zhuangui, setsafe_saler
    QString masterTable;    // the holder list's table; empty for the company
    QString frameCaption;   // the settings window's Frame1
    QString holderCaption;  // the holder column and label; empty for the company
    QString missingHolder;  // message when no holder is chosen
};

const HolderKindInfo& holderKindInfo(HolderKind kind);

// The name the company's settings carry, and the barcode of a default row.
inline const QString kCompanyHolder = QStringLiteral("0");
inline const QString kDefaultBarcode = QStringLiteral("0");

struct SafetySetting {
    qint64 maxkucuen = 0;  // maximum stock
    qint64 safekucuen = 0; // safety stock
    qint64 dateprv = 0;    // purchase lead time, days
    qint64 indate = 0;     // purchase days
    bool operator==(const SafetySetting&) const = default;
};

// The holders a kind offers: the trimmed names of its master table, in the
// order the rows come (empty for the company).
QStringList holderNames(db::Database& main, HolderKind kind);
// Whether a (trimmed) name is one of the kind's holders; the company's
// holder is always "0".
bool isKnownHolder(db::Database& main, HolderKind kind, const QString& name);

// Writes one setting for every barcode of a holder in one transaction: the
// row of (holder, barcode) is overwritten, a missing one added. Throws
// db::DbError and leaves nothing of the save written when a write fails.
void saveSafetySettings(db::Database& main, HolderKind kind, const QString& holder, const QStringList& barcodes,
                        const SafetySetting& setting);

// The setting an alarm run uses for one stock row: the holder's row of the
// barcode, else the holder's default row "0", else none. The company's rows
// are found by barcode alone; a blank holder name matches any holder's row
// (the first one found).
std::optional<SafetySetting> findSafetySetting(db::Database& main, HolderKind kind, const QString& holder,
                                               const QString& barcode);

// The alarm list `safequery`: each alarm run empties it, then adds one row
// per alarmed stock row, through one statement prepared for the run.
struct AlarmRow {
    std::string_view name;    // UTF-8: "公司库存", or the counter's or distributor's name
    std::string_view barcode; // UTF-8 as stored; a view without data (a Null read) is written as Null
    qint64 advanceshu = 0;    // suggested purchase quantity
    double nowshu = 0;        // stock quantity
    qint64 maxshu = 0;
    qint64 safeshu = 0;
    double saleshu = 0; // sold in the period, 0 or more
};
inline const QString kCompanyAlarmName = QStringLiteral("公司库存");
class AlarmList {
public:
    // Empties the list.
    explicit AlarmList(db::Database& main);
    void add(const AlarmRow& row);

private:
    db::Statement add_;
};

} // namespace stock
