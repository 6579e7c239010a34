// Help. The program's help file is named brelvane.chm in the program
// folder; here it is a folder of HTML pages beside it (brelvane/index.html
// for the contents, brelvane/<window>.html per window, brelvane/<topic>.html
// per topic number), shown in a help window. The pages that come with the
// program are built in; a page in that folder replaces its built-in one.
#pragma once

#include <QString>

class QWidget;

namespace shell {

void setHelpFile(const QString& chmPath);
QString helpFile();

// Opens the help at its contents, at one topic or at the page of a window
// (by its registry name). A missing page is reported in an OK box that
// names it; false then.
bool showHelp();
bool showHelpTopic(int topic);
bool showWindowHelp(const QString& window);

// F1 in `window` opens `topic` instead of the window's page.
void setHelpTopic(QWidget* window, int topic);
// F1 in `window` opens the page (or the topic) of the registry's window
// `name`; in the main window, that of its active child window.
void setWindowHelpKey(QWidget* window, const QString& name);

} // namespace shell
