// What the distributor exchange window does to the data, without widgets:
// the exchange allowance per barcode over the deliveries to distributors of
// a period, the distributor card, and the check of goods a distributor
// gives back against its stock. It writes only the window's three scratch
// tables (saler_huanhuo_body, saler_huanhuo_tui_temp, saler_huanhuo_jin_temp).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace documents {

// A refused step: the message, the box that takes the focus and whether its
// text is selected.
struct ExchangeRefusal {
    QString message;
    QString focus;
    bool selectAll = false;
};

// The allowance conditions as typed. A condition applies when its text is
// not empty; it then compares with the trimmed text.
struct AllowanceConditions {
    QString rate = {};        // txtHuolv
    QString period = {};      // txtTime, days back from today
    QString distributor = {}; // combo_Saler
    QString orderNo = {};     // combo_OrderNo, a delivery's number
    QString barcode = {};     // combo_Barcode
};

// The distributor found for the exchange panel.
struct DistributorCard {
    QString name, tele, fax, address;
};

class ExchangeService {
public:
    explicit ExchangeService(db::Database& main) : db_(main) {}

    // The allowance grid starts empty each time the window opens.
    void clearAllowance();
    // The rate and period checks, in order; nullopt when they pass.
    static std::optional<ExchangeRefusal> checkAllowance(const AllowanceConditions& c);
    // Refills saler_huanhuo_body: per barcode of the delivery lines dated from
    // today - N days on (every state of document), the sum of their amounts,
    // the rate times it and the article name. One transaction: a failure
    // keeps the previous result. The conditions must have passed the checks.
    void runAllowance(const AllowanceConditions& c, const QDate& today);
    // The sum of the rows' allowance, each rounded to cents first.
    double allowanceTotal();

    // The distributor of that exact (trimmed) name: a refusal when the name is
    // empty or unknown; the card when one row carries it, nullopt inside
    // when several do (the card is then left as it was).
    struct Lookup {
        std::optional<ExchangeRefusal> refusal;
        std::optional<DistributorCard> card;
    };
    Lookup findDistributor(const QString& nameText);
    // Opening the panel empties the returned and received goods.
    void clearExchangeGoods();

    // The distinct barcodes of every distributor's stock that contain both
    // texts (barcode, article name; an empty text holds for all), in order.
    QStringList returnedBarcodes(const QString& barcodeText, const QString& nameText);
    // Adds one returned item of the distributor named `distributor` after
    // checking the quantity against its stock row; a refusal writes nothing.
    std::optional<ExchangeRefusal> addReturned(const QString& barcodeText, const QString& quantityText,
                                               const QString& distributor);

private:
    db::Database& db_;
};

} // namespace documents
