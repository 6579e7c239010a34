// The toolkit's own texts (message box buttons, file dialogs, the text
// boxes' context menu) in the users' language: Qt's translations, as the
// system ships them, installed into the application.
#pragma once

class QCoreApplication;

namespace msgbox {

// Loads Qt's catalogue for the system locale from the toolkit's translation
// folder and installs it; false (and English texts) when the system has none.
bool loadToolkitTranslations(QCoreApplication& application);

} // namespace msgbox
