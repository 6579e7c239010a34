// The assistant character: a small frameless window that stays on top and
// shows the character's pose with a speech bubble. An animation is shown as
// the pose and words that belong to its name; an unknown name rests.
#pragma once

#include "platform/agent/agent.h"

#include <QWidget>

class QLabel;

namespace agent {

class CharacterWindow : public QWidget, public Character {
    Q_OBJECT
public:
    explicit CharacterWindow(const QString& characterFile, QWidget* parent = nullptr);

    void show() override;
    void hide() override;
    void play(const QString& animation) override;
    void stopAll() override;

    QString characterFile() const { return file_; }
    QString animation() const { return animation_; } // "" when resting after stopAll
    QString bubbleText() const;

private:
    QString file_;
    QString animation_;
    QLabel* pose_ = nullptr;
    QLabel* bubble_ = nullptr;
};

} // namespace agent
