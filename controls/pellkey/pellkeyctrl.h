// The shaded push-button control: one CShadedButton filling the control,
// its pattern and colours as properties, Caption and Enabled as stock
// properties, MouseDown and Click as stock events. The faces are rebuilt at
// every paint, so a put shows at the next one.
#pragma once

#include "controls/shadebutton/shadedbutton.h"
#include "platform/activex/control.h"
#include "platform/activex/proppage.h"
#include "platform/activex/registry.h"

namespace pellkey {

enum Dispid : int {
    dispidShade = 1,
    dispidGranularity = 2,
    dispidHighLight = 3,
    dispidColoring = 4,
    dispidColor = 5,
    dispidTextColor = 6,
    dispidFont = 7,
};

inline constexpr int kButtonId = 100;

activex::ServerInfo pellkeyServer();

// The one-field page "标题:" bound to Caption.
struct CPellkeyPropPage {
    static activex::PageDescriptor descriptor();
};

class CPellkeyCtrl : public activex::Control {
    Q_OBJECT
public:
    explicit CPellkeyCtrl(QWidget* parent = nullptr);

    QByteArray save() const override;
    bool load(const QByteArray& stream) override;
    void resetState() override;
    std::vector<activex::PageDescriptor> propertyPages() const override;

    // The child button; null until the first paint.
    shadebutton::CShadedButton* button() const { return button_; }
    QString caption() const { return caption_; }
    // The noise the button's faces are built with (tests fix it).
    void setNoiseSource(shadebutton::NoiseSource noise);

signals:
    void MouseDown(short button, short shift, int x, int y);
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void afterPut(const activex::Member& member) override;
    activex::AboutText aboutText() const override;

private:
    void addMembers();
    void OnDraw();

    std::int32_t shade_ = 0;
    std::uint8_t granularity_ = 18;
    std::uint8_t highlight_ = 10;
    std::uint8_t coloring_ = 0;
    std::uint32_t color_ = 0;
    std::uint32_t textColor_ = 0;
    QString caption_;
    shadebutton::CShadedButton* button_ = nullptr;
    shadebutton::NoiseSource noise_ = shadebutton::defaultNoise;
    bool leftDown_ = false;
};

} // namespace pellkey
