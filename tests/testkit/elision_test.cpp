// The caption checker: each kind of captioned widget is reported when it
// is narrower than its caption and left alone at the width it asks for.
#include "testkit/elision.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ElisionCheck, ACaptionNarrowerThanItsWidgetIsReportedAndOneAtItsHintIsNot)
{
    const QString caption = QStringLiteral("应收款查询统计");
    const std::pair<const char*, std::function<QWidget*(QWidget*)>> kinds[] = {
        {"label", [&](QWidget* p) { return new QLabel(caption, p); }},
        {"push button", [&](QWidget* p) { return new QPushButton(caption + QStringLiteral("(&S)"), p); }},
        {"check box", [&](QWidget* p) { return new QCheckBox(caption, p); }},
        {"option", [&](QWidget* p) { return new QRadioButton(caption, p); }},
        {"tool button", [&](QWidget* p) {
             auto* b = new QToolButton(p);
             b->setText(caption);
             b->setToolButtonStyle(Qt::ToolButtonTextOnly);
             return b;
         }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        QWidget window;
        QWidget* w = make(&window);
        w->setObjectName(QStringLiteral("captioned"));
        window.show();
        w->resize(w->sizeHint());
        EXPECT_TRUE(testkit::elidedCaptions(&window).isEmpty()) << testkit::describe(testkit::elidedCaptions(&window)).toStdString();
        w->resize(testkit::textWidth(w->font(), caption) / 2, w->height());
        const QList<testkit::ElidedText> cut = testkit::elidedCaptions(&window);
        ASSERT_EQ(cut.size(), 1);
        EXPECT_EQ(cut[0].where, "captioned");
        EXPECT_TRUE(cut[0].text.startsWith(caption) && !cut[0].text.contains(u'&')) << cut[0].text.toStdString();
        EXPECT_GT(cut[0].needs, cut[0].has);
    }
}

TEST(ElisionCheck, AWrappedLabelAndAHiddenButtonAreNotMeasured)
{
    QWidget window;
    auto* wrapped = new QLabel(QStringLiteral("应收款查询统计应收款查询统计"), &window);
    wrapped->setWordWrap(true);
    wrapped->resize(40, 200);
    auto* hidden = new QPushButton(QStringLiteral("应收款查询统计"), &window);
    hidden->resize(10, 20);
    hidden->hide();
    window.show();
    EXPECT_TRUE(testkit::elidedCaptions(&window).isEmpty());
}

} // namespace
