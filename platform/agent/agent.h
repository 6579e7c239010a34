// The assistant character as the program drives it: show, hide, play a
// named animation ("reading", "decline", "restpose", "writing", ...) and
// stop what is playing. The window that draws it implements this interface.
#pragma once

#include <QString>

namespace agent {

class Character {
public:
    virtual ~Character() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void play(const QString& animation) = 0;
    virtual void stopAll() = 0;
};

} // namespace agent
