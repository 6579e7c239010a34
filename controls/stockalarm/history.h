// One record of the stock-alarm history table RudivuzudStat, with its access
// to the product database that the named data source "products" points at.
// The table is only appended to and read. Every failure is shown in a
// message box and ends the operation: OpenStat leaves no connection (the
// later operations then fail with their own message), SuggestSafety gives
// 0, AppendStat adds nothing.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace stockalarm {

class CRudivuzudStat {
public:
    // The record's date is the moment of creation (the dialog's opening).
    explicit CRudivuzudStat(QString dataSource = QStringLiteral("products"),
                            QDateTime now = QDateTime::currentDateTime());
    ~CRudivuzudStat();
    CRudivuzudStat(const CRudivuzudStat&) = delete;
    CRudivuzudStat& operator=(const CRudivuzudStat&) = delete;

    QString ID; // the stock holder
    QString Barcode;
    QDateTime Date;
    std::int32_t CurrentRudivuzud = 0;
    std::int32_t CurrentRudivuzudMax = 0;
    std::int32_t CurrentRudivuzudSafty = 0;
    std::int32_t InAdvance = 0;
    std::int32_t InDate = 0;
    std::int32_t InNumber = 0;
    std::int32_t SaleNumber = 0;
    std::int32_t StatDate = 0;

    bool OpenStat();
    // A safety stock for `currentRate` from the latest record of this holder
    // and barcode that has a statistics period (see the .cpp).
    std::int32_t SuggestSafety(double currentRate);
    bool AppendStat();

private:
    bool connected() const;
    void fail(const QString& text) const;

    QString dataSource_;
    QString connection_; // the QtSql connection name, empty until OpenStat succeeds
};

} // namespace stockalarm
