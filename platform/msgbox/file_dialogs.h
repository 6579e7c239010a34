// The program's file dialogs (choose a file to read, name a file to write):
// the toolkit's own, opened wide enough that every column of the file list
// (name, size, type, date modified) shows whole, in the users' language.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace msgbox {

// The path chosen, or an empty text when the dialog was cancelled.
QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& proposedPath, const QString& filter);

// Widens the columns of a file dialog's list to what they hold and the
// dialog with them, within the screen; now and once its folder is read.
// Nothing for a dialog of the desktop's own.
void fitFileColumns(QFileDialog& dialog);

} // namespace msgbox
