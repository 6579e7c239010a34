#include "pos_transfer/senddatadlg.h"

#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "pos_transfer/codec.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/mainframe.h"
#include "pos_transfer/shadedbutton.h"
#include "pos_transfer/tcpserver.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTime>
#include <QTimerEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pos {

namespace {
enum ShopColumn { ColTick = 0, ColName = 1, ColPeer = 2, ColId = 3 };
constexpr int kIdRole = Qt::UserRole;

QPushButton* shaded(const QString& text, int id, QWidget* parent)
{
    QPushButton* b = makeShadedButton(text, parent);
    b->setObjectName(id == 1 ? QStringLiteral("IDOK") : QStringLiteral("id%1").arg(id));
    b->setAutoDefault(false);
    return b;
}
} // namespace

CSendDataDlg::CSendDataDlg(Engine& engine, QWidget* parent)
    : QDialog(parent), engine_(engine), logFile_(engine.programFolder(), Engine::kLogFolder + QStringLiteral("/JRQ"))
{
    setObjectName(QStringLiteral("CSendDataDlg"));
    setWindowTitle(QStringLiteral("发送数据"));
    setModal(false);
    buildForm();
    ExpandSendPanel(false);
    FillShopList();
    TcpServer* server1 = engine_.server1();
    connect(server1, &TcpServer::shopNamed, this, &CSendDataDlg::onShopNamed);
    connect(server1, &TcpServer::shopRemoved, this, &CSendDataDlg::onShopRemoved);
    setTickInterval(1000);
}

QString CSendDataDlg::notApprovedText()
{
    return QStringLiteral("价格表未发送：现在的价格资料不是最后一次“传输”的资料（已被另一个程序的查询替换或被修改），"
                          "请在数据传输窗口重新查询并按“传输”后再发送！");
}

QString CSendDataDlg::notReadText()
{
    return QStringLiteral("要发送的资料读不出来，本次没有发送：");
}

void CSendDataDlg::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* tables = new QGroupBox(QStringLiteral("选择表："), this);
    auto* t = new QVBoxLayout(tables);
    priceRadio_ = new QRadioButton(QStringLiteral("价格表"), tables);
    vipRadio_ = new QRadioButton(QStringLiteral("VIP表"), tables);
    priceRadio_->setObjectName(QStringLiteral("id1029"));
    vipRadio_->setObjectName(QStringLiteral("id1030"));
    t->addWidget(priceRadio_);
    t->addWidget(vipRadio_);
    top->addWidget(tables);
    connect(priceRadio_, &QRadioButton::clicked, this, &CSendDataDlg::OnPriceTable);
    connect(vipRadio_, &QRadioButton::clicked, this, &CSendDataDlg::OnVipTable);

    shops_ = new QTreeWidget(this);
    shops_->setObjectName(QStringLiteral("id1025"));
    shops_->setRootIsDecorated(false);
    shops_->setHeaderLabels({QStringLiteral("选择"), QStringLiteral("专买店"), QStringLiteral("IP地址"), QStringLiteral("端口号")});
    const int widths[] = {50, 150, 150, 80};
    for (int c = 0; c < 4; ++c) {
        shops_->setColumnWidth(c, widths[c]);
        shops_->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    shops_->setMinimumSize(440, 120);
    top->addWidget(shops_, 1);
    layout->addLayout(top);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    sendButton_ = shaded(QStringLiteral("发送>>"), 1024, this);
    QPushButton* all = shaded(QStringLiteral("所有分店"), 1026, this);
    QPushButton* refresh = shaded(QStringLiteral("刷新"), 1032, this);
    QPushButton* close = shaded(QStringLiteral("关闭"), 1, this);
    for (QPushButton* b : {sendButton_, all, refresh, close}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(sendButton_, &QPushButton::clicked, this, &CSendDataDlg::OnSend);
    connect(all, &QPushButton::clicked, this, &CSendDataDlg::OnSelectAllShops);
    connect(refresh, &QPushButton::clicked, this, &CSendDataDlg::OnRefreshShops);
    connect(close, &QPushButton::clicked, this, &CSendDataDlg::OnOK);

    // Below the cut line: the daily log, seen while sending.
    logPanel_ = new QWidget(this);
    auto* l = new QVBoxLayout(logPanel_);
    l->setContentsMargins(0, 0, 0, 0);
    auto* cut = new QFrame(logPanel_);
    cut->setObjectName(QStringLiteral("id1027"));
    cut->setFrameShape(QFrame::HLine);
    l->addWidget(cut);
    logList_ = new QListWidget(logPanel_);
    logList_->setObjectName(QStringLiteral("id1028"));
    logList_->setMinimumHeight(160);
    logList_->setUniformItemSizes(true); // thousands of lines, added one by one
    logList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->addWidget(logList_);
    layout->addWidget(logPanel_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CSendDataDlg::setTickInterval(int ms)
{
    if (timer_) killTimer(timer_);
    timer_ = ms > 0 ? startTimer(ms) : 0;
}

void CSendDataDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timer_) OnTimer();
}

bool CSendDataDlg::isExpanded() const { return logPanel_->isVisible() || !logPanel_->isHidden(); }

void CSendDataDlg::ExpandSendPanel(bool expanded)
{
    // Cut at the line while idle; the log shows (and works) only while sending.
    logPanel_->setVisible(expanded);
    logPanel_->setEnabled(expanded);
    sendButton_->setText(expanded ? QStringLiteral("结束<<") : QStringLiteral("发送>>"));
}

void CSendDataDlg::log(const QString& text, const QString& technical)
{
    logFile_.print(technical.isEmpty() ? text : text + QStringLiteral(" (") + technical + u')');
    if (logList_->count() > kLogLines) logList_->clear();
    logList_->addItem(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + u'>' + text);
    logList_->setCurrentRow(logList_->count() - 1);
}

void CSendDataDlg::setRow(QTreeWidgetItem* item, quint64 id, const QString& name, const QString& peer)
{
    item->setText(ColName, name);
    item->setText(ColPeer, peer);
    item->setText(ColId, QString::number(id));
    item->setData(ColId, kIdRole, id);
    for (int c = 0; c < 4; ++c) item->setTextAlignment(c, Qt::AlignCenter);
}

void CSendDataDlg::FillShopList()
{
    for (const TcpServer::Shop& s : engine_.server1()->shops()) {
        auto* item = new QTreeWidgetItem(shops_);
        item->setCheckState(ColTick, Qt::Unchecked);
        setRow(item, s.id, s.name, s.peer);
    }
}

QTreeWidgetItem* CSendDataDlg::rowOf(quint64 id) const
{
    for (int i = 0; i < shops_->topLevelItemCount(); ++i)
        if (shops_->topLevelItem(i)->data(ColId, kIdRole).toULongLong() == id) return shops_->topLevelItem(i);
    return nullptr;
}

void CSendDataDlg::onShopNamed(quint64 id)
{
    for (const TcpServer::Shop& s : engine_.server1()->shops()) {
        if (s.id != id) continue;
        QTreeWidgetItem* item = rowOf(id);
        if (!item) {
            item = new QTreeWidgetItem(shops_);
            item->setCheckState(ColTick, Qt::Unchecked);
        }
        setRow(item, s.id, s.name, s.peer); // a listed shop keeps its tick
        return;
    }
}

void CSendDataDlg::onShopRemoved(quint64 id) { delete rowOf(id); }

bool CSendDataDlg::anyTicked() const
{
    for (int i = 0; i < shops_->topLevelItemCount(); ++i)
        if (shops_->topLevelItem(i)->checkState(ColTick) == Qt::Checked) return true;
    return false;
}

void CSendDataDlg::OnSelectAllShops()
{
    for (int i = 0; i < shops_->topLevelItemCount(); ++i) shops_->topLevelItem(i)->setCheckState(ColTick, Qt::Checked);
}

void CSendDataDlg::OnRefreshShops()
{
    shops_->clear();
    FillShopList();
}

void CSendDataDlg::OnPriceTable() { choice_ = PriceTable; }

void CSendDataDlg::OnVipTable() { choice_ = VipTable; }

void CSendDataDlg::OnSend()
{
    if (shops_->topLevelItemCount() == 0 && !sending_) {
        msgbox::show(QStringLiteral("当前无客户机联接上!"), msgbox::Buttons::Ok, msgbox::Icon::Information, kProgramTitle);
        return;
    }
    sending_ = !sending_;
    ExpandSendPanel(sending_);
    if (!sending_) {
        log(QStringLiteral("停止发送!")); // the queue stays: it goes first at the next start
        return;
    }
    log(QStringLiteral("发送数据!"));
    if (!anyTicked())
        msgbox::show(QStringLiteral("请选择客户机!"), msgbox::Buttons::Ok, msgbox::Icon::Information, kProgramTitle);
    // Each start reads the tables again from their first row.
    std::optional<db::DbError> failure, cardFailure;
    bool replaced = false;
    const QString path = engine_.settings().productDatabase;
    prices_ = priceRecords(path, &failure, &replaced);
    cards_ = vipCardRecords(path, &cardFailure);
    pricePos_ = cardPos_ = 0;
    if (replaced) log(notApprovedText());
    if (!failure) failure = cardFailure;
    if (failure) log(notReadText() + db::causeText(*failure), failure->message());
    sendQueued();
}

void CSendDataDlg::OnTimer()
{
    if (!sending_ || !anyTicked()) return;
    if (choice_ == PriceTable && pricePos_ < prices_.size()) queue_.push_back(prices_[pricePos_++]);
    else if (choice_ == VipTable && cardPos_ < cards_.size()) queue_.push_back(cards_[cardPos_++]);
    sendQueued();
}

void CSendDataDlg::sendQueued()
{
    while (sending_ && !queue_.empty() && anyTicked()) {
        bool cut = false;
        const QByteArray payload = sendPayload(queue_.front(), &cut);
        if (cut) log(QStringLiteral("a field of record %1 cut to %2 bytes").arg(queue_.front().code).arg(kFieldBytes));
        const std::string frame = buildFrame(std::string_view(payload.constData(), std::size_t(payload.size())));
        const QByteArray bytes(frame.data(), qsizetype(frame.size()));
        // Ticked rows first, as sending may drop a shop (and its row).
        std::vector<quint64> ticked;
        for (int i = 0; i < shops_->topLevelItemCount(); ++i)
            if (shops_->topLevelItem(i)->checkState(ColTick) == Qt::Checked)
                ticked.push_back(shops_->topLevelItem(i)->data(ColId, kIdRole).toULongLong());
        for (quint64 id : ticked) engine_.server1()->sendTo(id, bytes);
        queue_.pop_front();
        log(QString(QStringDecoder("GB18030").decode(payload)));
    }
}

void CSendDataDlg::stopAndForget()
{
    sending_ = false;
    ExpandSendPanel(false);
    queue_.clear();
}

void CSendDataDlg::OnOK()
{
    if (sending_ && msgbox::show(QStringLiteral("正在发送数据,真在终止吗?"), msgbox::Buttons::OkCancel,
                                 msgbox::Icon::Question, kProgramTitle) == msgbox::Answer::Cancel)
        return;
    stopAndForget();
    hide();
}

void CSendDataDlg::endSending() { stopAndForget(); }

void CSendDataDlg::closeEvent(QCloseEvent* event)
{
    stopAndForget();
    QDialog::closeEvent(event);
}

} // namespace pos
