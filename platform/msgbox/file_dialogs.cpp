/*
 * Builds a file dialog for opening or saving, runs it modally and returns the first selected path.
 * Before it runs, a fit is queued for when events are next handled and another is tied to each
 * folder load; each fit sizes the list's columns and widens the dialog if they overflow.
 */
#include "platform/msgbox/file_dialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

namespace msgbox {

namespace {

// The widest date the list writes (two-digit month and day), as the
// toolkit writes it; the toolkit's own guess is an English one.
int dateWidth(const QTreeView& view)
{
    const QDateTime widest(QDate(2028, 12, 28), QTime(20, 58));
    return view.fontMetrics().horizontalAdvance(QLocale::system().toString(widest, QLocale::ShortFormat));
}

// The first column keeps its width and the others take their content's. With columns needing 640
// in a 500 wide viewport, a 700 wide dialog grows to 840, or to 800 on an 800 wide screen.
void fit(QFileDialog& dialog, QTreeView& view)
{
    QHeaderView* header = view.header();
    const int padding = 2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    int need = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        int width = header->sectionSize(c);
        if (c > 0) {
            // QTreeView makes sizeHintForColumn protected, so it is called through the base class,
            // where it is public.
            width = qMax(static_cast<const QAbstractItemView&>(view).sizeHintForColumn(c), header->sectionSizeHint(c));
            if (c == header->count() - 1) width = qMax(width, dateWidth(view) + padding);
            header->resizeSection(c, width);
        }
        need += width;
    }
    const int shown = view.viewport()->width();
    if (need <= shown) return;
    const int room = dialog.screen() ? dialog.screen()->availableGeometry().width() : dialog.width() + need - shown;
    dialog.resize(qMin(dialog.width() + need - shown, room), dialog.height());
}

QString run(QFileDialog& dialog)
{
    // Must come before exec(), which blocks until the dialog closes; the queued fit runs in its
    // event loop.
    fitFileColumns(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

void fitFileColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;
    // Laid out once shown; the folder's own types and dates are known once read.
    QTimer::singleShot(0, &dialog, [&dialog, view] { fit(dialog, *view); });
    // Runs again for each folder entered. The dialog as context ends the connection with it, so
    // the captured references are not used afterwards.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, view] { fit(dialog, *view); });
}

QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& proposedPath, const QString& filter)
{
    // The file mode stays at Qt's default, AnyFile, so a name that does not exist yet is accepted.
    QFileDialog dialog(parent, caption, proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return run(dialog);
}

} // namespace msgbox
