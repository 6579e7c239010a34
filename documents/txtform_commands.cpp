/*
 * Runs a scanned-file import in two steps joined by the shared state: vImportCollectorData stores
 * the request there, then Command1_Click reads it back, runs the service and refreshes the calling
 * window. The request must be complete before Command1_Click starts. An unknown kind ends either
 * step without a message.
 */
#include "documents/txtform_commands.h"

#include "platform/msgbox/file_dialogs.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "shell/work_progress.h"

#include <QApplication>
#include <QMetaObject>

namespace documents {

namespace txtform {

namespace {
std::function<QString()>& fileChooser()
{
    // Created on first use, so setFileChooser does not depend on the order in which static objects
    // are built.
    static std::function<QString()> chooser;
    return chooser;
}

void callBack(const ImportKind& kind)
{
    // Invoked by name through the meta-object, so the callback must be a slot or invokable method;
    // a window that is not found is skipped.
    if (QWidget* w = shell::findWindow(kind.window)) QMetaObject::invokeMethod(w, kind.callback.toLatin1().constData());
}
} // namespace

void Command1_Click()
{
    Module1& m = module1();
    const ImportKind* kind = findImportKind(m.gImportKind);
    if (!kind) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportResult result;
    {
        // The inner scope destroys the progress and the service before the cursor is restored and
        // a message opens.
        shell::WorkProgress progress(QStringLiteral("导入数据"), shell::findWindow(kind->window));
        ImportService svc(shell::mainDb(), shell::productDb());
        result = svc.run(*kind, m.gImportFile, m.gImportDocNo, progress.callback());
    }
    QApplication::restoreOverrideCursor();

    switch (result.status) {
    case ImportResult::Status::NotStarted:
    case ImportResult::Status::Cancelled: return; // nothing was written
    // The service supplies both text and icon here, and the window is refreshed as after a
    // failure.
    case ImportResult::Status::Refused:
        msgbox::info(result.error, result.icon);
        callBack(*kind);
        return;
    case ImportResult::Status::Failed:
        msgbox::info(QStringLiteral("导入失败，没有导入任何数据！\n") + result.error, msgbox::Icon::Critical);
        callBack(*kind);
        return;
    case ImportResult::Status::Completed: break;
    }
    if (kind->finish == ImportFinish::DocumentLines) {
        callBack(*kind);
        msgbox::info(QStringLiteral("导入完毕！"));
    } else {
        msgbox::info(QStringLiteral("导入完毕！"));
        callBack(*kind);
    }
}

QString chooseFile(QWidget* parent)
{
    if (fileChooser()) return fileChooser()();
    return msgbox::chooseFileToOpen(parent, QStringLiteral("选择文件"), QString(), QStringLiteral("text(*.txt)"));
}

void setFileChooser(std::function<QString()> chooser) { fileChooser() = std::move(chooser); }

void vImportCollectorData(const QString& kindName, qint64 docNo, QWidget* parent)
{
    const ImportKind* kind = findImportKind(kindName);
    if (!kind) return;
    Module1& m = module1();
    m.gImportTempTable = kind->tempTable;
    m.gImportLineTable = kind->lineTable;
    m.gImportDocNo = docNo;
    m.gImportKind = kind->kind;
    m.gImportFile = chooseFile(parent);
    Command1_Click();
}

} // namespace txtform

} // namespace documents
