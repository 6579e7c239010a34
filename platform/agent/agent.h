// The assistant character as the program drives it: show, hide, play a
// named animation ("reading", "decline", "restpose", "writing", ...) and
// stop what is playing. The window that draws it implements this interface.
//
// The chosen character is kept in agent.txt in the program folder: one
// line, the character's file name.
#pragma once

#include <QString>
#include <QStringList>

namespace agent {

class Character {
public:
    virtual ~Character() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void play(const QString& animation) = 0;
    virtual void stopAll() = 0;
};

// The characters the program offers.
QStringList characters();
// The character used when agent.txt is missing or names none we know.
QString defaultCharacter();

// Reads the choice from <folder>/agent.txt.
QString loadChoice(const QString& programFolder);
// Writes the choice; false when the file cannot be written.
bool saveChoice(const QString& programFolder, const QString& character);

} // namespace agent
