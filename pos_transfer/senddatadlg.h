// "发送数据": the operator ticks shops of the first port and sends them the
// price records (价格表, Bar_Temp) or the VIP card records (VIP表, Buy_VIP),
// one record a tick, each to every ticked shop. The chosen table is read
// afresh at each start (the price records only as the last 传输 approved
// them); records queued before a stop go first after the next start. Frames go to the shops through server 1 on the window
// thread, each once and whole; a shop whose connection fails or stops
// reading is dropped by the server and leaves the list.
#pragma once

#include "pos_transfer/logfile.h"
#include "pos_transfer/senddata.h"

#include <QDialog>
#include <deque>

class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace pos {

class Engine;

class CSendDataDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice { NoTable = 0, PriceTable = 1, VipTable = 2 };
    static constexpr int kLogLines = 5000;

    explicit CSendDataDlg(Engine& engine, QWidget* parent = nullptr);
    // Logged at a start that finds price records no 传输 approved.
    static QString notApprovedText();
    // What the log says when the records to send cannot be read, before the cause.
    static QString notReadText();

    bool isSending() const { return sending_; }
    bool isExpanded() const;
    std::size_t queued() const { return queue_.size(); }
    QTreeWidget* shopList() const { return shops_; }
    QListWidget* logList() const { return logList_; }
    // The tick period (1000 ms; tests set it, or 0 to tick by hand).
    void setTickInterval(int ms);

    void OnSend();
    void OnSelectAllShops();
    void OnRefreshShops();
    void OnPriceTable();
    void OnVipTable();
    // One tick: queues one record of the chosen table and sends the queue.
    void OnTimer();
    // Stops sending, empties the queue and hides (关闭 asks first while sending).
    void OnOK();
    // Stops sending without a question (the view closes).
    void endSending();
    // Full height with the log, button "结束<<"; cut at the line otherwise.
    void ExpandSendPanel(bool expanded);

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void buildForm();
    void FillShopList();
    void onShopNamed(quint64 id);
    void onShopRemoved(quint64 id);
    QTreeWidgetItem* rowOf(quint64 id) const;
    void setRow(QTreeWidgetItem* item, quint64 id, const QString& name, const QString& peer);
    bool anyTicked() const;
    // Sends queued records, each to every ticked shop, while sending is on.
    void sendQueued();
    void stopAndForget();
    // A line in the window's log and in the log file; the technical text of
    // a failure goes to the file alone.
    void log(const QString& text, const QString& technical = {});

    Engine& engine_;
    LogFile logFile_;
    QRadioButton *priceRadio_, *vipRadio_;
    QTreeWidget* shops_;
    QPushButton* sendButton_;
    QWidget* logPanel_;
    QListWidget* logList_;
    Choice choice_ = NoTable;
    bool sending_ = false;
    std::deque<SendRecord> queue_;
    std::vector<SendRecord> prices_, cards_; // read at each start
    std::size_t pricePos_ = 0, cardPos_ = 0;
    int timer_ = 0;
};

} // namespace pos
