/*
 * Runs the stock dialog on its own copy of the figures, boxes_. setUp must store the figures and
 * history keys before the first show, which fills the boxes, opens the history, asks it for a
 * safety stock and starts the opening animation. After that, readBoxes moves the typed text into
 * boxes_, where it is worked on, and showBoxes writes it back; box numbers tie the two sides
 * together. Saving appends a history record and accepts, and the caller then fetches the result
 * through boxes().
 */
#include "controls/stockalarm/rudivuzuddlg.h"

#include "platform/msgbox/msgbox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>
#include <vector>

namespace stockalarm {
namespace {

QPixmap lamp(const QColor& colour)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(150));
    painter.drawEllipse(1, 1, 14, 14);
    return p;
}

const QColor kBrightRed(255, 0, 0), kBrightGreen(0, 255, 0), kDarkRed(96, 0, 0), kDarkGreen(0, 96, 0);

// An empty unit means no unit label. The ids that showBoxes and readBoxes list must occur in
// kBoxes, because both dereference what box(id) returns.
struct BoxSpec {
    int id;
    const char* label;
    bool editable;
    const char* unit;
};

// The boxes in the order they stand, with their labels as the dialog shows them.
const BoxSpec kBoxes[] = {
    {201, "当前库存：", false, "(数量)"}, {209, "", false, "(金额)"},  {203, "最大库存：", true, "(数量)"},
    {210, "", false, "(金额)"},            {212, "进货提前期：", true, ""}, {207, "进货天数：", true, ""},
    {206, "统计天数：", true, ""},          {211, "销售数量：", true, ""},   {208, "建议进货量：", true, ""},
    {213, "当前安全库存:", false, ""},      {204, "自设安全库存:", true, ""}, {205, "建议安全库存:", false, ""},
};

} // namespace

CRudivuzudDlg::CRudivuzudDlg(QWidget* parent, QDateTime now) : QDialog(parent), record_(QStringLiteral("products"), std::move(now))
{
    setObjectName(QStringLiteral("CRudivuzudDlg"));
    setWindowTitle(QStringLiteral("库存"));
    setFont(QFont(QStringLiteral("宋体"), 10));

    auto* grid = new QGridLayout;
    int row = 0;
    for (const BoxSpec& field : kBoxes) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit%1").arg(field.id));
        edit->setReadOnly(!field.editable);
        // The pattern also lets an empty box through, so readBoxes still has to check the text.
        if (field.editable) edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
        boxById_[field.id] = edit;
        // The amount boxes stand beside the quantity boxes before them.
        const bool amount = field.id == 209 || field.id == 210;
        if (!amount) grid->addWidget(new QLabel(QString::fromUtf8(field.label), this), row, 0);
        // row already points at the next line when an amount box comes: 201 goes to row 0 and
        // moves row to 1, then 209 lands in row 0, column 3, with its unit in column 4.
        grid->addWidget(edit, amount ? row - 1 : row, amount ? 3 : 1);
        if (*field.unit) grid->addWidget(new QLabel(QString::fromUtf8(field.unit), this), amount ? row - 1 : row, amount ? 4 : 2);
        if (!amount) ++row;
    }

    auto* lamps = new QGroupBox(QStringLiteral("报警:"), this);
    redLamp_ = new QLabel(lamps);
    redLamp_->setObjectName(QStringLiteral("lamp214"));
    greenLamp_ = new QLabel(lamps);
    greenLamp_->setObjectName(QStringLiteral("lamp215"));
    auto* lampColumn = new QVBoxLayout(lamps);
    lampColumn->addWidget(redLamp_);
    lampColumn->addWidget(greenLamp_);
    // Takes rows 2 to 5 of columns 3 and 4, which are free because the amount boxes stand in rows
    // 0 and 1.
    grid->addWidget(lamps, 2, 3, 4, 2);
    setLamps(false);

    auto* restat = new QPushButton(QStringLiteral("重新统计"), this);
    restat->setObjectName(QStringLiteral("restat"));
    // Enter recomputes. The other two buttons give up autoDefault, which buttons in a QDialog
    // otherwise have, so that focus on them does not make Enter save or leave.
    restat->setDefault(true);
    auto* save = new QPushButton(QStringLiteral(" 保存退出"), this);
    save->setObjectName(QStringLiteral("saveExit"));
    save->setAutoDefault(false);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("exit"));
    quit->setAutoDefault(false);
    connect(restat, &QPushButton::clicked, this, &CRudivuzudDlg::OnRestat);
    connect(save, &QPushButton::clicked, this, &CRudivuzudDlg::OnSaveExit);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(restat);
    buttons->addWidget(save);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The opening animation widens the dialog from nothing.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    animation_.setInterval(10);
    connect(&animation_, &QTimer::timeout, this, &CRudivuzudDlg::animationStep);
}

QLineEdit* CRudivuzudDlg::box(int id) const
{
    const auto it = boxById_.find(id);
    return it == boxById_.end() ? nullptr : it->second;
}

void CRudivuzudDlg::setUp(const DialogBoxes& boxes, const QString& company, const QString& barcode, std::uint32_t bkDlg)
{
    boxes_ = boxes;
    company_ = company;
    barcode_ = barcode;
    bkDlg_ = bkDlg; // the dialog keeps the system's colours
}

void CRudivuzudDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event; without this guard its edits would
    // be overwritten and the history opened again.
    if (initialised_) return;
    initialised_ = true;
    OnInitDialog();
}

void CRudivuzudDlg::OnInitDialog()
{
    // The boxes are filled before the database is opened, so they hold the figures while a failure
    // message is up; the second call below adds the suggestion.
    showBoxes();
    // The result is not needed here: without a connection SuggestSafety shows its own message and
    // gives 0, and the dialog stays usable.
    record_.OpenStat();
    record_.ID = company_;
    record_.Barcode = barcode_;
    record_.CurrentRudivuzudSafty = boxes_.safety;
    setSuggestion(boxes_, record_.SuggestSafety(suggestionRate(boxes_)));
    showBoxes();
    setLamps(boxes_.alarm);

    designed_ = sizeHint();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    setMinimumSize(0, 0);
    setGeometry(100, (screen.height() - designed_.height()) / 2, 0, 0);
    step_ = 8;
    animation_.start();
}

// Widens the dialog by one step at its full height, centred on the screen,
// until the width before the step has reached the designed width.
void CRudivuzudDlg::animationStep()
{
    // The width is tested before a step is added, so the last step can overshoot: with a designed
    // width of 300, steps of 8 end at 304.
    if (width() >= designed_.width()) {
        step_ = 0;
        animation_.stop();
        return;
    }
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int w = width() + step_;
    setGeometry((screen.width() - w) / 2, (screen.height() - designed_.height()) / 2, w, designed_.height());
}

void CRudivuzudDlg::showBoxes()
{
    const std::pair<int, std::int32_t> values[] = {
        {201, boxes_.current},  {203, boxes_.maximum}, {212, boxes_.leadDays}, {207, boxes_.purchaseDays},
        {206, boxes_.statDays}, {211, boxes_.sold},    {208, boxes_.advice},   {213, boxes_.safety},
        {204, boxes_.ownSafety}, {205, boxes_.suggested}};
    for (const auto& [id, v] : values) box(id)->setText(QString::number(v));
}

bool CRudivuzudDlg::readBoxes()
{
    // The amount boxes 209 and 210 are left out: an empty text there would fail toInt and block
    // both recomputing and saving.
    const std::pair<int, std::int32_t*> fields[] = {
        {201, &boxes_.current},  {203, &boxes_.maximum}, {212, &boxes_.leadDays}, {207, &boxes_.purchaseDays},
        {206, &boxes_.statDays}, {211, &boxes_.sold},    {208, &boxes_.advice},   {213, &boxes_.safety},
        {204, &boxes_.ownSafety}, {205, &boxes_.suggested}};
    // All or nothing: a box that holds no whole number leaves every figure.
    std::vector<std::int32_t> read;
    for (const auto& [id, field] : fields) {
        bool ok = false;
        // A number beyond the int range fails as well, so 3000000000 is refused like an empty box.
        read.push_back(box(id)->text().trimmed().toInt(&ok));
        if (!ok) {
            msgbox::info(QStringLiteral("请输入一个整数。"), msgbox::Icon::Warning);
            box(id)->setFocus();
            return false;
        }
    }
    for (size_t i = 0; i < read.size(); ++i) *fields[i].second = read[i];
    return true;
}

void CRudivuzudDlg::setLamps(bool alarm)
{
    alarmShown_ = alarm;
    redLamp_->setPixmap(lamp(alarm ? kBrightRed : kDarkRed));
    greenLamp_->setPixmap(lamp(alarm ? kDarkGreen : kBrightGreen));
}

void CRudivuzudDlg::OnRestat()
{
    if (!readBoxes()) return;
    // When the period is refused, the lamps keep their last state, while boxes_ already holds what
    // readBoxes took over.
    if (recompute(boxes_) == Recompute::StatDaysNotPositive) {
        msgbox::info(QStringLiteral("统计日期不能为0,或为负!"), msgbox::Icon::None);
        showBoxes();
        return;
    }
    setLamps(boxes_.alarm);
    showBoxes();
}

// Saves what the boxes hold now without recomputing, so figures typed after the last recompute go
// out with the advice as it stands in its box.
void CRudivuzudDlg::OnSaveExit()
{
    if (!readBoxes()) return;
    record_.ID = company_;
    record_.Barcode = barcode_;
    fillRecord(record_, boxes_);
    record_.AppendStat(); // the figures go back to the control also when this failed
    accept();
}

} // namespace stockalarm
