#include "platform/agent/characterwindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace agent {

namespace {
struct Pose {
    const char* animation;
    const char* words;
};
// What the character says for each animation the program plays.
constexpr Pose kPoses[] = {
    {"greet", "您好！"},
    {"reading", "正在查询……"},
    {"writing", "正在统计……"},
    {"decline", "没有找到记录。"},
    {"restpose", ""},
};
const QString kAssistantName = QStringLiteral("助手");
} // namespace

CharacterWindow::CharacterWindow(const QString& characterFile, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), file_(characterFile)
{
    setObjectName(QStringLiteral("agentCharacter"));
    auto* layout = new QVBoxLayout(this);
    bubble_ = new QLabel(this);
    bubble_->setObjectName(QStringLiteral("bubble"));
    bubble_->setStyleSheet(QStringLiteral("background:#ffffe0;border:1px solid #808080;border-radius:6px;padding:4px"));
    // The character's file and the animations' names are the program's own
    // words, not the clerk's: the pose is drawn as the assistant it stands for.
    pose_ = new QLabel(kAssistantName, this);
    pose_->setObjectName(QStringLiteral("pose"));
    pose_->setAlignment(Qt::AlignCenter);
    pose_->setMinimumSize(80, 80);
    pose_->setStyleSheet(QStringLiteral("background:#e8f0ff;border:1px solid #808080;border-radius:8px"));
    layout->addWidget(bubble_);
    layout->addWidget(pose_);
    bubble_->hide();
}

void CharacterWindow::show() { QWidget::show(); }

void CharacterWindow::hide() { QWidget::hide(); }

void CharacterWindow::play(const QString& animation)
{
    animation_ = animation;
    QString words;
    for (const Pose& p : kPoses)
        if (animation == QLatin1String(p.animation)) words = QString::fromUtf8(p.words);
    bubble_->setText(words);
    bubble_->setVisible(!words.isEmpty());
}

void CharacterWindow::stopAll()
{
    animation_.clear();
    bubble_->hide();
}

QString CharacterWindow::bubbleText() const { return bubble_->isVisible() ? bubble_->text() : QString(); }

} // namespace agent
