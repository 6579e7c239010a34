/*
 * Shows a trend as a line, bar or pie chart and reruns its statistics as the user changes party,
 * span, measure or period. Choices go into state_; vRunTrendStatistics turns that state into a
 * request, and vDrawTrendChart reads the visible window of the result into points_. The series are
 * tied to points_ by model mappers, so refilling the model changes the chart without building a
 * new series. Moving and zooming only redraw from the rows already written. setChartType rebuilds
 * series and axes, and updateAxes must follow each change of the points because the axes are not
 * mapped to the model.
 */
#include "queries/trend_chart_form.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/msgbox/msgbox.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/guarded.h"
#include "shell/help.h"
#include "shell/keyed_toolbar.h"
#include "shell/procedures.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QFontMetrics>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QLinearGradient>
#include <QListWidget>
#include <QPieSeries>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QVBarModelMapper>
#include <QVBoxLayout>
#include <QVPieModelMapper>
#include <QVXYModelMapper>
#include <QValueAxis>

namespace queries {

namespace {

// The first text of each pair is the key that the click handlers compare and button() looks for;
// the second is the caption.
const QList<shell::ToolKey> kToolbar{{"graph", "直方图"}, {"line", "折线图"}, {"tie", "圆图"}, {"liti", "柱形"}, {"exit", "返回"}};
const QList<shell::ToolKey> kToolbar1{{"pre", "前一个"}, {"next", "下一个"}, {"small", "缩小"}, {"big", "放大"}};
const QList<shell::ToolKey> kToolbar2{{"money", "金额"},  {"number", "销量"}, {"day", "日线"},
                                      {"first", "周线"},  {"later", "月线"},  {"year", "年线"},
                                      {"barcode", "条码"}, {"sum", "总量"},   {"refresh", "更新"}};

// Point model columns: the label, the value, and the x position a line needs.
enum Column { Label, Value, X };

// A combo sizes itself to its items, not to its edit text: the prompt that
// stands there until a choice is made would lose its first characters.
void fitEditText(QComboBox* box, const QString& text)
{
    const QLineEdit* edit = box->lineEdit();
    QStyleOptionComboBox opt;
    // initFrom fills in only what all widgets share, so the fields a combo's style reads are set
    // by hand below.
    opt.initFrom(box);
    opt.editable = true;
    opt.frame = box->hasFrame();
    // The width of 1000 is only a trial: the style is asked how much of it the edit field gets,
    // and the difference is what counts. A field of 970 would mean 30 pixels beside it.
    opt.rect = QRect(0, 0, 1000, box->sizeHint().height());
    // What the box keeps beside its edit line (frame, arrow), then what the
    // edit line keeps beside its text: margins, two pixels a side, the cursor.
    const int beside = opt.rect.width() -
                       box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box).width();
    const QMargins inner = edit->textMargins() + edit->contentsMargins();
    const int need = QFontMetrics(edit->font()).horizontalAdvance(text) + inner.left() + inner.right() + 2 * 2 + 1;
    box->setMinimumWidth(qMax(box->minimumSizeHint().width(), need + beside));
}

void showPrompt(QComboBox* box, const QStringList& items, const QString& prompt)
{
    box->addItems(items);
    // Adding items to an empty combo selects the first one. Deselecting also empties the edit
    // text, so the prompt has to be set after this.
    box->setCurrentIndex(-1);
    box->setEditText(prompt);
    fitEditText(box, prompt);
}

} // namespace

trend_chart_form::trend_chart_form(const TrendMember& member, QWidget* parent)
    : QWidget(parent), member_(member), state_(member), runner_(shell::mainDb(), member)
{
    setObjectName(member.window);
    setWindowTitle(member.caption);
    // Closing the window destroys it, so the exit key needs nothing beyond close().
    setAttribute(Qt::WA_DeleteOnClose);

    auto* Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);

    auto* chart = new QChart;
    chart->legend()->hide();
    MSChart1 = new QChartView(chart, Frame1);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setRenderHint(QPainter::Antialiasing);
    // The visible points live beside the chart, where scenario steps read them.
    points_ = new QStandardItemModel(0, 3, MSChart1);
    points_->setObjectName(QStringLiteral("points"));

    buildToolbars(Frame1);
    buildBarcodePanel(Frame1);
    if (member_.helpTopic > 0) shell::setHelpTopic(this, member_.helpTopic);
    // Needs the toolbars, the combos and the point model, hence last.
    Form_Load();
}

QChart* trend_chart_form::chart() const { return MSChart1->chart(); }

// Searches the three toolbars in turn and returns the first action with that key, or nullptr when
// none has it.
QAction* trend_chart_form::button(const QString& key) const
{
    for (QToolBar* bar : {toolbar, Toolbar1, Toolbar2})
        for (QAction* a : bar->actions())
            if (a->objectName() == key) return a;
    return nullptr;
}

void trend_chart_form::buildToolbars(QFrame* frame)
{
    toolbar = shell::keyedToolbar(QStringLiteral("toolbar"), kToolbar, frame,
                                  [this](const QString& key) { toolbar_ButtonClick(key); });
    Toolbar1 = shell::keyedToolbar(QStringLiteral("Toolbar1"), kToolbar1, frame,
                                   [this](const QString& key) { Toolbar1_ButtonClick(key); });
    Toolbar2 = shell::keyedToolbar(QStringLiteral("Toolbar2"), kToolbar2, frame,
                                   [this](const QString& key) { Toolbar2_ButtonClick(key); });

    auto* boxes = new QVBoxLayout;
    // Combo1 is missing for members without a party, and Combo3 exists only for a name pair. Code
    // that uses either has to allow for a null pointer.
    if (member_.party != TrendParty::None) {
        Combo1 = shell::criterionBox("Combo1", frame);
        // Choosing an item runs, also the item already shown.
        connect(Combo1, &QComboBox::activated, this, [this] { vRunTrendStatistics(); });
        boxes->addWidget(Combo1);
    }
    if (member_.party == TrendParty::NamePair) {
        Combo3 = shell::criterionBox("Combo3", frame);
        connect(Combo3, &QComboBox::activated, this, [this] {
            // Stored here because the run refreshes only partyText from its combo, not toText.
            state_.toText = Combo3->currentText();
            vRunTrendStatistics();
        });
        boxes->addWidget(Combo3);
    }
    Combo2 = shell::criterionBox("Combo2", frame);
    showPrompt(Combo2, spanItems(member_.tenSpans), QStringLiteral("时间段"));
    connect(Combo2, &QComboBox::activated, this, [this] {
        state_.setSpan(Combo2->currentText());
        vRunTrendStatistics();
    });
    boxes->addWidget(Combo2);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Toolbar1);
    middle->addLayout(boxes);
    middle->addWidget(Toolbar2, 1);
    auto* v = new QVBoxLayout(frame);
    v->addWidget(MSChart1, 1);
    v->addLayout(middle);
    v->addWidget(toolbar);
}

// Builds the panel hidden, as a child of the same frame as the chart; openBarcodePanel relies on
// this shared parent when it places the panel by the chart's coordinates.
void trend_chart_form::buildBarcodePanel(QFrame* frame)
{
    // The panel lies over the chart, outside the layout.
    Frame2 = new QGroupBox(QStringLiteral("条码查询："), frame);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // Filled with the window's colour: the chart's grid lines would run through it.
    Frame2->setAutoFillBackground(true);
    List1 = new QListWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    Text1 = new QLineEdit(Frame2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command2 = new QPushButton(member_.okCaption, Frame2);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(member_.cancelCaption, Frame2);
    Command3->setObjectName(QStringLiteral("Command3"));
    auto* g = new QGridLayout(Frame2);
    g->addWidget(List1, 0, 0, 2, 1);
    g->addWidget(Command2, 0, 1);
    g->addWidget(Command3, 1, 1);
    g->addWidget(Text1, 2, 0);
    // A click names the article; refilling the list (no item current) keeps the last name.
    connect(List1, &QListWidget::currentItemChanged, this, [this](const QListWidgetItem* item) {
        if (item) Text1->setText(articleName(item->text()));
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] {
        closeBarcodePanel();
        state_.cancelBarcodePanel();
    });
    Frame2->hide();
}

void trend_chart_form::Form_Load()
{
    // Only the database work is guarded. The title, the first series and the buttons are set after
    // it, so the chart is set up even when the names cannot be read.
    shell::guarded([&] {
        if (!member_.openingKeepsTable) runner_.clear();
        if (Combo1) {
            const auto& kind = *member_.kind;
            QStringList names{member_.allItem};
            for (const auto& r : shell::mainDb().rows(
                     QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(kind.party.name, kind.party.table)))
                names << r.at(0).toString();
            showPrompt(Combo1, names, member_.partyBoxText);
            if (Combo3) {
                // Both combos list the same names; only the first entry, the one for all parties,
                // is worded differently. The list can be changed in place because Combo1 already
                // has its items.
                names[0] = member_.toAllItem;
                showPrompt(Combo3, names, member_.toBoxText);
            }
        }
    });
    chart()->setTitle(state_.title);
    // Creates the first series and its axes; until then the chart has none.
    setChartType(ChartType::Line);
    syncToolbar2();
}

void trend_chart_form::syncToolbar2()
{
    for (QAction* a : Toolbar2->actions()) a->setEnabled(state_.buttonEnabled(a->objectName()));
}

// Brings state_ up to date from the combos, runs the statistics and draws the result. Both the
// failing and the normal path must restore the override cursor, since Qt stacks these and one left
// over would keep the wait cursor.
void trend_chart_form::vRunTrendStatistics()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ::vAgentStopAndPlay(QStringLiteral("writing"));
    if (Combo1) state_.partyText = Combo1->currentText();
    state_.title = state_.composeTitle();
    // Worked out anew at each run because the mode may have changed since the span was chosen: 一季度
    // is 13 periods in weeks but 3 in months. While the prompt still stands in the box, the count
    // stays as it was.
    state_.count = spanToPeriodCount(Combo2->currentText(), state_.mode, state_.count);
    TrendOutcome outcome = TrendOutcome::Written;
    try {
        outcome = runner_.run(state_.request(shell::today(), Combo1 ? Combo1->currentText() : QString(),
                                             Combo3 ? Combo3->currentText() : QString()));
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        ::vAgentStopAndPlay(QStringLiteral("restpose"));
        db::showFailure(db::kQueryFailed, e);
        return;
    }
    QApplication::restoreOverrideCursor();
    if (outcome == TrendOutcome::NoParty) {
        // No party of that name: the emptied table shows as an empty chart.
        points_->setRowCount(0);
        // vDrawTrendChart is passed over here, as it would report the empty table with a message;
        // the axes therefore have to be refreshed by hand.
        updateAxes();
        state_.hasData = false;
    } else {
        vDrawTrendChart();
    }
    ::vAgentStopAndPlay(QStringLiteral("restpose"));
}

// Reads first and changes the chart afterwards: a failed read leaves points, title and hasData
// untouched.
void trend_chart_form::vDrawTrendChart()
{
    int n = 0;
    QList<ChartPoint> shown;
    const bool done = shell::guarded([&] {
        n = runner_.rowCount();
        if (n > 0) {
            // The window is fitted to the number of rows just counted, so the count has to come
            // first.
            const PointWindow w = state_.clamp(n);
            shown = runner_.points(state_.quantity, w.first, w.last);
        }
    });
    if (!done) return;
    if (n == 0) {
        msgbox::info(member_.emptyMessage, msgbox::Icon::Critical);
        state_.hasData = false;
        return;
    }
    state_.hasData = true;
    if (member_.titleAtDraw) state_.title = state_.composeTitle();
    chart()->setTitle(state_.title);
    points_->setRowCount(0);
    for (int i = 0; i < shown.size(); ++i) {
        QList<QStandardItem*> row{new QStandardItem(shown.at(i).label), new QStandardItem, new QStandardItem};
        // Value and position are stored as numbers through setData, not as item text, so they are
        // read back as numbers. The position counts from 0 within the visible window, which
        // matches the category axis, whose first category is centred on 0.
        row[Value]->setData(shown.at(i).value, Qt::DisplayRole);
        row[X]->setData(i, Qt::DisplayRole);
        points_->appendRow(row);
    }
    updateAxes();
}

void trend_chart_form::updateAxes()
{
    const auto axes = chart()->axes();
    // A pie has no axes, so there is nothing to adjust.
    if (axes.isEmpty()) return;
    QStringList labels;
    // Starting both at 0 keeps the zero line within the range, whether the values are all positive
    // or all negative.
    double top = 0, bottom = 0;
    for (int r = 0; r < points_->rowCount(); ++r) {
        labels << points_->item(r, Label)->text();
        const double v = points_->item(r, Value)->data(Qt::DisplayRole).toDouble();
        top = qMax(top, v);
        bottom = qMin(bottom, v);
    }
    for (QAbstractAxis* axis : axes) {
        if (auto* x = qobject_cast<QBarCategoryAxis*>(axis)) {
            x->clear();
            x->append(labels);
            // Dates side by side are cut to "2026-..." once their slots are
            // narrower than a date; standing upright they read whole.
            const QFontMetrics fm(x->labelsFont());
            int widest = 0;
            for (const QString& l : labels) widest = qMax(widest, fm.horizontalAdvance(l));
            // The check for no labels avoids a division by zero. With a plot 600 wide and 12
            // labels a slot is 50, so labels 70 wide are turned upright.
            const qreal slot = labels.isEmpty() ? 0 : chart()->plotArea().width() / labels.size();
            x->setLabelsAngle(widest + fm.averageCharWidth() > slot ? -90 : 0);
        } else if (auto* y = qobject_cast<QValueAxis*>(axis)) {
            // Leaves a tenth of the top value free above it: values of 40 and 200 give 0 to 220.
            // When everything is 0 the range becomes 0 to 1, since a range without height could
            // not be drawn.
            y->setRange(bottom, top > bottom ? top * 1.1 : bottom + 1);
        }
    }
}

// Replaces the series and the axes with new ones for the type. The point model stays, so the new
// series shows the same points.
void trend_chart_form::setChartType(ChartType type)
{
    state_.chartType = type;
    QChart* c = chart();
    // Deletes the old series, and with each its mapper, which is a child of the series.
    c->removeAllSeries();
    for (QAbstractAxis* a : c->axes()) {
        // removeAxis hands the axis back to the caller, so it has to be deleted here. The loop
        // runs over a copy of the list, which makes removing during it possible.
        c->removeAxis(a);
        delete a;
    }
    QAbstractSeries* series = nullptr;
    if (type == ChartType::Pie) {
        auto* pie = new QPieSeries;
        auto* mapper = new QVPieModelMapper(pie);
        mapper->setLabelsColumn(Label);
        mapper->setValuesColumn(Value);
        mapper->setSeries(pie);
        mapper->setModel(points_);
        pie->setLabelsVisible(true);
        pie->setObjectName(QStringLiteral("pie"));
        c->addSeries(pie);
        // Leaves before any axis is created; this is the state in which updateAxes does nothing.
        return;
    }
    if (type == ChartType::Line) {
        auto* line = new QLineSeries;
        line->setPointsVisible(true);
        line->setObjectName(QStringLiteral("line"));
        auto* mapper = new QVXYModelMapper(line);
        mapper->setXColumn(X);
        mapper->setYColumn(Value);
        mapper->setSeries(line);
        mapper->setModel(points_);
        series = line;
    } else {
        auto* bars = new QBarSeries;
        auto* mapper = new QVBarModelMapper(bars);
        // First and last column are the same, so the mapper makes a single bar set from the
        // values.
        mapper->setFirstBarSetColumn(Value);
        mapper->setLastBarSetColumn(Value);
        mapper->setSeries(bars);
        mapper->setModel(points_);
        bars->setObjectName(type == ChartType::Bar3d ? QStringLiteral("bar3d") : QStringLiteral("bar"));
        if (type == ChartType::Bar3d) {
            // The solid look: wide bars shaded from light to dark with an edge.
            bars->setBarWidth(0.9);
            // The mapper creates the bar set from the model, so the shading can only be applied
            // after setModel.
            for (QBarSet* set : bars->barSets()) {
                QLinearGradient g(0, 0, 1, 0);
                g.setCoordinateMode(QGradient::ObjectMode);
                g.setColorAt(0, QColor(120, 170, 230));
                g.setColorAt(1, QColor(30, 70, 140));
                set->setBrush(g);
                set->setPen(QPen(QColor(20, 40, 90), 2));
            }
        }
        series = bars;
    }
    // The series and both axes must belong to the chart before they are attached to each other; Qt
    // refuses to attach them otherwise.
    c->addSeries(series);
    auto* x = new QBarCategoryAxis;
    auto* y = new QValueAxis;
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // The new axes are empty; this gives them the labels and range of the points already in the
    // model.
    updateAxes();
}

void trend_chart_form::toolbar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("exit")) {
        close();
        return;
    }
    if (!TrendState::isChartTypeKey(key)) return;
    const ChartType type = state_.pressChartType(key);
    // Drawing comes first because it settles hasData. When the table turns out empty, the series
    // on screen is not rebuilt for the new type.
    vDrawTrendChart();
    if (state_.hasData) setChartType(type);
}

void trend_chart_form::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("pre")) state_.previous();
    else if (key == QLatin1String("next")) state_.next();
    else if (key == QLatin1String("small")) state_.zoomOut();
    else if (key == QLatin1String("big")) state_.zoomIn();
    else return;
    // Only the visible window has changed, so the rows are read again without a new run. Any
    // position past the ends is left to the clamp in vDrawTrendChart.
    vDrawTrendChart();
}

// The measure, sum and period keys change state_ and then fall through to a new run. The barcode
// and refresh keys return early: the first only opens the panel, the second only repaints the
// chart.
void trend_chart_form::Toolbar2_ButtonClick(const QString& key)
{
    const struct {
        const char* key;
        PeriodMode mode;
    } periods[] = {{"day", PeriodMode::Day}, {"first", PeriodMode::Week}, {"later", PeriodMode::Month}, {"year", PeriodMode::Year}};
    if (key == QLatin1String("money") || key == QLatin1String("number")) {
        state_.setMeasure(key == QLatin1String("number"));
    } else if (key == QLatin1String("sum")) {
        state_.allBarcodes();
    } else if (key == QLatin1String("barcode")) {
        openBarcodePanel();
        return;
    } else if (key == QLatin1String("refresh")) {
        MSChart1->viewport()->update();
        return;
    } else {
        bool found = false;
        for (const auto& p : periods)
            if (key == QLatin1String(p.key)) {
                state_.setPeriod(p.mode);
                found = true;
            }
        if (!found) return;
    }
    // Which buttons are enabled depends on state_, so this follows the change made above.
    syncToolbar2();
    vRunTrendStatistics();
}

void trend_chart_form::setControlsEnabled(bool enabled)
{
    // Combo1 may be null, which the test in the loop allows for.
    for (QWidget* w : std::initializer_list<QWidget*>{toolbar, Toolbar1, Toolbar2, Combo1, Combo2})
        if (w) w->setEnabled(enabled);
}

void trend_chart_form::openBarcodePanel()
{
    state_.openBarcodePanel();
    List1->clear();
    // Keeps the toolbars and these combos from starting a run while the panel is open;
    // closeBarcodePanel enables them again.
    setControlsEnabled(false);
    shell::guarded([&] {
        for (const auto& r : shell::productDb().rows(QStringLiteral("SELECT Barcode FROM bar ORDER BY Barcode")))
            List1->addItem(r.at(0).toString());
    });
    // No row starts out as current, so confirming without a click passes on an empty barcode.
    List1->setCurrentRow(-1);
    // The size must be settled before the move, which centres the panel by its width and height: a
    // 300 by 200 panel over a chart centred at 400, 250 goes to 250, 150.
    Frame2->adjustSize();
    Frame2->move(MSChart1->geometry().center() - QPoint(Frame2->width() / 2, Frame2->height() / 2));
    Frame2->raise();
    Frame2->show();
}

void trend_chart_form::closeBarcodePanel()
{
    Frame2->hide();
    setControlsEnabled(true);
}

// An item counts only when it is both current and selected; otherwise barcode and name are empty.
// confirmBarcode decides from them whether a run follows.
void trend_chart_form::Command2_Click()
{
    closeBarcodePanel();
    const QListWidgetItem* item = List1->currentItem();
    const QString barcode = item && item->isSelected() ? item->text() : QString();
    if (state_.confirmBarcode(barcode, barcode.isEmpty() ? QString() : articleName(barcode))) vRunTrendStatistics();
}

// A database error gives an empty name without a message box, so a failed lookup does not
// interrupt choosing a barcode.
QString trend_chart_form::articleName(const QString& barcode)
{
    try {
        return shell::productDb()
            .value(QStringLiteral("SELECT Name FROM bar WHERE Barcode = ?"), {barcode})
            .toString();
    } catch (const db::DbError&) {
        return {};
    }
}

bool trend_chart_form::event(QEvent* e)
{
    // Coming back from another window shows a line again, the title word
    // staying; a box of this window coming down is no such return.
    if (e->type() == QEvent::WindowDeactivate) boxWasUp_ = QApplication::activeModalWidget() != nullptr;
    if (e->type() == QEvent::WindowActivate) {
        if (!boxWasUp_) {
            setChartType(ChartType::Line);
            // Changes only the stored title; the chart's own heading follows at the next draw.
            if (member_.activationResetsTitle) state_.title = QStringLiteral("统计图");
        }
        boxWasUp_ = false;
    }
    return QWidget::event(e);
}

void trend_chart_form::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Nothing is redrawn here; the chart takes up the reset window at the next draw.
    state_.resetWindow();
}

void registerTrendChartWindows()
{
    // Each factory, and each form it makes, keeps a reference to the member, so the list behind
    // trendMembers() has to outlive the windows.
    for (const auto& m : trendMembers())
        shell::registerWindow(m.window, [&m] { return new trend_chart_form(m); });
}

} // namespace queries
