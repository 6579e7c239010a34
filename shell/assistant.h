// The assistant character of the main program: shown on demand with the
// character chosen in agent.txt, hidden and unloaded again. Module1's
// gAgentShown and gAgentChar follow it, so vAgentPlay reaches it.
#pragma once

namespace agent {
class CharacterWindow;
}

namespace shell {

void showAssistant();   // loads on first use, shows, greets
void hideAssistant();   // when shown: hides and unloads
void reloadAssistant(); // after a new choice: a shown assistant shows the new one
agent::CharacterWindow* assistantWindow();

} // namespace shell
