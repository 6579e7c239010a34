// The stock-alarm control: one article's stock figures as properties, the
// reorder advice and alarm computed from them, and a stock dialog that edits
// them and keeps a dated history. The stock windows host one instance,
// hidden, and drive it by dispatch id.
#pragma once

#include "controls/stockalarm/advice.h"
#include "platform/activex/control.h"
#include "platform/activex/proppage.h"
#include "platform/activex/registry.h"

namespace stockalarm {

// Dispatch ids of _DRudivuzud.
enum Dispid : int {
    dispidSaftyRudivuzudCustomFlag = 1,
    dispidMaxRudivuzudCustom = 2,
    dispidDatePrv = 3,
    dispidStatDateFlag = 4,
    dispidStatDate = 5,
    dispidDateStat = 6,
    dispidCurrentRudivuzudSafty = 7,
    dispidSaleNumber = 8,
    dispidCurrentRudivuzud = 9,
    dispidInDate = 10,
    dispidCurrentRudivuzudMax = 11,
    dispidBarcode = 12,
    dispidCompany = 13,
    dispidBKDlg = 14,
    dispidSaleVelocity = 15,
    dispidAlarm = 16,
    dispidAdvanceInNumber = 17,
    dispidRudivuzudPointGraphics = 18,
    dispidInitRudivuzud = 19,
};
// _DRudivuzudEvents
inline constexpr int eventReStat = 1;
// The command id on which the control raises ReStat.
inline constexpr int kReStatCommand = 10001;

inline constexpr std::uint32_t kDefaultBKDlg = 0xC0C0C0;
inline const QString kCaption = QStringLiteral("库存报警设置控件");

// Type library, control class and property page, as registration writes them.
activex::ServerInfo rudivuzudServer();

// The seven-field page of the Properties verb.
struct CRudivuzudPropPage {
    static activex::PageDescriptor descriptor();
};

class CRudivuzudCtrl : public activex::Control {
    Q_OBJECT
public:
    explicit CRudivuzudCtrl(QWidget* parent = nullptr);

    QByteArray save() const override;
    bool load(const QByteArray& stream) override;
    void resetState() override;
    std::vector<activex::PageDescriptor> propertyPages() const override;

    // A WM_COMMAND reaching the control's window.
    void onCommand(int id);
    // Opens the stock dialog (dispid 18) and returns when it closes.
    void RudivuzudPointGraphics();

    const Figures& figures() const { return figures_; }
    const AdviceCalc& calc() const { return calc_; }
    QString barcode() const { return barcode_; }
    QString company() const { return company_; }
    std::uint32_t bkDlg() const { return bkDlg_; }

signals:
    void ReStat();

protected:
    void paintEvent(QPaintEvent* event) override;
    activex::AboutText aboutText() const override;

private:
    void addMembers();
    void addLong(int dispid, const char* name, std::int32_t& field, bool negativeToZero);

    Figures figures_;
    AdviceCalc calc_;
    std::int32_t statDate_ = 0;
    std::int32_t statDateFlag_ = 0;
    bool saftyCustomFlag_ = true;
    bool maxCustom_ = true;
    QString barcode_;
    QString company_;
    std::uint32_t bkDlg_ = kDefaultBKDlg;
};

} // namespace stockalarm
