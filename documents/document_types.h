// Plain rows of the document tables as the document logic hands them around.
#pragma once

#include "platform/msgbox/msgbox.h"

#include <QString>
#include <QtGlobal>

namespace documents {

inline const QString kPosted = QStringLiteral("是");
inline const QString kReversal = QStringLiteral("冲");

struct Head {
    qint64 no1 = 0;
    QString table1;
    QString date;
    QString party;  // role 0: its id, or its name when the kind's head holds names
    QString name;
    QString flag; // "" = entered, not posted
    QString w_moneny, f_moneny, memo;
    QString party1; // role 1, as party (kinds that move goods between two parties)
    // The kind's highest no1 when the head was read: a reversal of it with a
    // higher no1 was written after the window listed it.
    qint64 listedUpTo = 0;
};

// One line; rowid identifies it (the line tables have no declared key).
struct Line {
    qint64 rowid = 0;
    QString no1;
    QString barcode;
    QString idname;  // the role-0 party's id
    QString idname1; // the role-1 party's id
    double price = 0;
    double amount1 = 0;
    double summoneny = 0;
};

// The two totals of the current document as the window shows them.
struct Totals {
    double quantity = 0;
    double money = 0;
    QString quantityText; // "##,##0"
    QString moneyText;    // "￥##,##0.00"
};

// The outcome of an operation's guards: go on, stop silently, or stop with
// an OK box.
struct Guard {
    bool pass = true;
    QString text;
    msgbox::Icon icon = msgbox::Icon::None;

    static Guard ok() { return {}; }
    static Guard silent() { return {false, {}, msgbox::Icon::None}; }
    static Guard refuse(const QString& t, msgbox::Icon i = msgbox::Icon::None) { return {false, t, i}; }
};

} // namespace documents
