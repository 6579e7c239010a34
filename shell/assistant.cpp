#include "shell/assistant.h"

#include "platform/agent/characterwindow.h"
#include "shell/connections.h"
#include "shell/module1.h"

#include <QPointer>

namespace shell {

namespace {
QPointer<agent::CharacterWindow> gWindow;
} // namespace

agent::CharacterWindow* assistantWindow() { return gWindow.data(); }

void showAssistant()
{
    Module1& m = module1();
    if (!gWindow) gWindow = new agent::CharacterWindow(agent::loadChoice(programFolder()));
    m.gAgentChar = gWindow.data();
    gWindow->show();
    gWindow->play(QStringLiteral("greet"));
    m.gAgentShown = true;
}

void hideAssistant()
{
    Module1& m = module1();
    if (gWindow) {
        gWindow->stopAll();
        gWindow->hide();
        delete gWindow.data();
    }
    m.gAgentChar = nullptr;
    m.gAgentShown = false;
}

void reloadAssistant()
{
    const bool shown = module1().gAgentShown;
    hideAssistant();
    if (shown) showAssistant();
}

} // namespace shell
