// trend_chart_form: the one window design of the trend charts. A member
// (TrendMember) names its document kind, chart table and texts; the window
// keeps a TrendState, runs TrendRunner and draws the visible points of the
// chart table through a model of (label, value) rows that the Qt Charts
// series read by model mappers.
#pragma once

#include "queries/trend_run.h"
#include "queries/trend_state.h"

#include <QWidget>

class QAction;
class QChart;
class QChartView;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QToolBar;

namespace queries {

class trend_chart_form : public QWidget {
    Q_OBJECT
public:
    explicit trend_chart_form(const TrendMember& member, QWidget* parent = nullptr);

    const TrendMember& member() const { return member_; }
    const TrendState& state() const { return state_; }
    // The visible points: column 0 the label, column 1 the value.
    QStandardItemModel* pointsModel() const { return points_; }
    QChart* chart() const;
    QAction* button(const QString& key) const;

public slots:
    void vRunTrendStatistics();
    void vDrawTrendChart();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Form_Load();
    void buildToolbars(QFrame* frame);
    void buildBarcodePanel(QFrame* frame);
    void toolbar_ButtonClick(const QString& key);
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar2_ButtonClick(const QString& key);
    void openBarcodePanel();
    void closeBarcodePanel();
    void Command2_Click();
    void setControlsEnabled(bool enabled);
    void setChartType(ChartType type);
    void updateAxes();
    void syncToolbar2();
    QString articleName(const QString& barcode);

    const TrendMember& member_;
    TrendState state_;
    TrendRunner runner_;

    QChartView* MSChart1 = nullptr;
    QStandardItemModel* points_ = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QToolBar* toolbar = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    bool boxWasUp_ = false; // the window lost the activation to a modal box
};

// Registers every member with the window registry (menus and navigation panel).
void registerTrendChartWindows();

} // namespace queries
