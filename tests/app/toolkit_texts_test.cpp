// The texts the toolkit draws itself, under zh_CN with the translations the
// program loads at start (as it prepares itself): a question's two buttons, a file dialog's buttons
// and captions, a text box's context menu.
#include "app/programwindows.h"
#include "platform/msgbox/msgbox.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ToolkitTextsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::prepareApplication(*qApp); }

    static QStringList texts(const QList<QAbstractButton*>& buttons)
    {
        QStringList out;
        for (const QAbstractButton* b : buttons)
            if (b->isVisible()) out << b->text();
        out.sort();
        return out;
    }
};

TEST_F(ToolkitTextsTest, AQuestionsButtonsReadYesAndNoInChinese)
{
    QStringList shown;
    // The program's own question box, read while it is up and answered No.
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = texts(box->buttons());
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(msgbox::ask(QStringLiteral("确定要离开系统吗？")));
    EXPECT_EQ(shown, QStringList({QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}));
}

// A database failure's box: the clerk's text in the box, the technical text
// behind the toolkit's details button, which reads in Chinese.
TEST_F(ToolkitTextsTest, AFailuresTechnicalTextIsBehindTheDetailsButton)
{
    QString text, details;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        text = box->text();
        details = box->detailedText();
        buttons = texts(box->buttons());
        box->button(QMessageBox::Ok)->click();
    });
    msgbox::detailed(QStringLiteral("保存失败。\n账套正被另一个程序写入（记帐、导入或数据传输），请稍候再试一次。"),
                     QStringLiteral("database is locked [BEGIN IMMEDIATE]"));
    EXPECT_EQ(text, QStringLiteral("保存失败。\n账套正被另一个程序写入（记帐、导入或数据传输），请稍候再试一次。"));
    EXPECT_EQ(details, QStringLiteral("database is locked [BEGIN IMMEDIATE]"));
    EXPECT_TRUE(buttons.contains(QStringLiteral("显示详情..."))) << buttons.join(u'|').toStdString();
}

TEST_F(ToolkitTextsTest, FileDialogsReadInChinese)
{
    const struct {
        QFileDialog::AcceptMode mode;
        QStringList buttons;
    } cases[] = {{QFileDialog::AcceptOpen, {QStringLiteral("取消"), QStringLiteral("打开(&O)")}},
                 {QFileDialog::AcceptSave, {QStringLiteral("保存(&S)"), QStringLiteral("取消")}}};
    for (const auto& c : cases) {
        // The dialog the program's open and save calls show on this desktop.
        QFileDialog dialog(nullptr, QStringLiteral("选择文件"), QString(), QStringLiteral("text(*.txt)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(c.mode);
        dialog.show();
        auto* box = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(texts(box->buttons()), c.buttons);
        QStringList captions;
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (const auto* l = dialog.findChild<QLabel*>(QLatin1String(name))) captions << l->text();
        EXPECT_EQ(captions, QStringList({QStringLiteral("查找范围："), QStringLiteral("文件名称(&N)："),
                                         QStringLiteral("文件类型：")}));
    }
    // The type column of the list names a folder in Chinese too.
    const QTemporaryDir dir;
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("文件夹"));
}

TEST_F(ToolkitTextsTest, ATextBoxsContextMenuReadsInChinese)
{
    QLineEdit box(QStringLiteral("GSJH00001"));
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList items;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text().section(u'\t', 0, 0);
    EXPECT_EQ(items, QStringList({QStringLiteral("撤消(&U)"), QStringLiteral("重做(&R)"), QStringLiteral("剪切(&T)"),
                                  QStringLiteral("复制(&C)"), QStringLiteral("粘贴(&P)"), QStringLiteral("删除"),
                                  QStringLiteral("全选")}));
}

} // namespace
