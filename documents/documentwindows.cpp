#include "documents/documentwindows.h"

#include "documents/cycg_input_form.h"
#include "shell/windowregistry.h"

namespace documents {

void registerDocumentWindows()
{
    shell::registerWindow(QStringLiteral("cycg_input_form"), [] { return new cycg_input_form; });
}

} // namespace documents
