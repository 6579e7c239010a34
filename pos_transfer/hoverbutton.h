// A push button drawn from pictures: one each for the normal, pressed,
// hover and disabled looks, and an optional mask whose non-white pixels
// give the button its shape (clicks outside it do not reach the button)
// and make the picture's background transparent. The caption is drawn
// over the picture, embossed when the button is disabled.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QRegion>

namespace pos {

class CHoverBitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Mode : qint16 { NaturalSize = 0, Stretched = 1, Tiled = 2 };

    explicit CHoverBitmapButton(QWidget* parent = nullptr);

    // Pictures by resource id (0 = none): a disabled id of 0 takes the
    // normal picture. Mode 2 or more is tiled, a negative one natural size;
    // a negative focus inset is 0 (no focus frame).
    void SetBitmaps(int normal, int pressed, int hover, int disabled, int mask, qint16 mode, int edge, qint16 focusInset);
    void SetToolTipText(const QString& text) { setToolTip(text); }
    // Returns the previous caption colour.
    QColor SetTextColor(const QColor& colour);

    // The mask's size, else the normal picture's (64 x 64 without either).
    QSize sizeHint() const override;
    qint16 mode() const { return mode_; }
    qint16 focusInset() const { return focusInset_; }
    bool isHovered() const { return hover_; }
    QRegion shape() const { return region_; }
    // The picture of a resource id, as the program ships it.
    static QImage picture(int id);
    // The union of one-pixel-high runs of non-white pixels.
    static QRegion regionFromMask(const QImage& mask);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void drawPicture(QPainter& p, const QImage& picture, const QRect& r) const;
    void drawCaption(QPainter& p, const QRect& r, const QColor& colour, int offset = 0) const;

    QImage normal_, pressed_, hover_picture_, disabled_, mask_;
    QRegion region_;
    QColor textColour_;
    qint16 mode_ = Stretched;
    qint16 focusInset_ = 0;
    int edge_ = 0;
    bool hover_ = false;
    bool press_ = false;
};

} // namespace pos
