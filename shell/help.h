// Help. The program's help file is named brelvane.chm in the program
// folder; here it is a folder of HTML pages beside it (brelvane/index.html
// for the default topic, brelvane/<topic>.html per topic number), shown in a
// help window. A failure is reported in an OK box with the program title.
#pragma once

#include <QString>

class QWidget;

namespace shell {

void setHelpFile(const QString& chmPath);
QString helpFile();

// Opens the help at its default topic, or at one topic; false on failure
// (the box has been shown then).
bool showHelp();
bool showHelpTopic(int topic);

// F1 in `window` opens `topic`.
void setHelpTopic(QWidget* window, int topic);

} // namespace shell
