// A push button that paints itself from prebuilt shaded faces: normal,
// hover while the cursor is over it, pressed while a held press stays over
// it, disabled, and a dotted focus rectangle. It behaves otherwise as a push
// button (clicked reaches whoever listens). An owner, when set, receives a
// copy of every left press, left release and mouse move first, in the
// button's coordinates; a double click acts as a second press.
#pragma once

#include "controls/shadebutton/faces.h"

#include <QPushButton>

namespace shadebutton {

class CShadedButton : public QPushButton {
    Q_OBJECT
public:
    explicit CShadedButton(QWidget* parent = nullptr);

    // Records `owner` (may be null), then places the button on `parent` as
    // child `id` at `rect`, showing `text`.
    void Create(const QString& text, const QRect& rect, QWidget* parent, int id, QWidget* owner = nullptr);
    // Rebuilds every face for the button's current size.
    void BuildFaces(std::int32_t type, std::uint8_t granularity, std::uint8_t highlight, std::uint8_t coloring,
                    std::uint32_t colour);
    // Stores the caption colour, returns the previous one; no repaint.
    QColor SetCaptionColor(const QColor& colour);

    const ShadedFaces& faces() const { return faces_; }
    bool hovering() const { return hovering_; }
    int childId() const { return id_; }
    // Tests put a fixed generator here.
    void setNoiseSource(NoiseSource noise) { noise_ = std::move(noise); }
    SystemColours systemColours() const;

    static constexpr int kFocusInset = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void forward(QMouseEvent* event);
    void drawFocus(QPainter& p, QRect r);
    void drawCaption(QPainter& p, const QRect& clip, const QColor& colour, int dx = 0, int dy = 0);

    QWidget* owner_ = nullptr;
    ShadedFaces faces_;
    NoiseSource noise_ = defaultNoise;
    bool hovering_ = false;
    bool tracking_ = false;
    int id_ = 0;
    QColor captionColour_;
    bool border_ = true;
};

} // namespace shadebutton
