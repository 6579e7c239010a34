// The base of a control: a widget that a host creates through the registry
// and drives by dispatch id. It carries the member table, the modified mark
// a host reads to know the control needs saving, the stock BackColor and
// Font (initially the host's ambient colour and font), events as one signal,
// the Properties verb and the about box.
#pragma once

#include "platform/activex/dispatch.h"
#include "platform/activex/stream.h"

#include <QFont>
#include <QWidget>
#include <vector>

namespace activex {

struct PageDescriptor;

// What the about box shows.
struct AboutText {
    QString title;
    QString line1;
    QString line2;
};

class Control : public QWidget {
    Q_OBJECT
public:
    explicit Control(QWidget* parent = nullptr);

    Result invoke(int dispid, Call call, const QVariantList& args = {});
    Result get(int dispid) { return invoke(dispid, Call::Get); }
    Result put(int dispid, const QVariant& value);
    Result call(int dispid, const QVariantList& args = {}) { return invoke(dispid, Call::Method, args); }
    // The same on a member of members() found before: a host that calls a
    // few members hundreds of thousands of times looks them up once.
    Result put(const Member& member, const QVariant& value);
    Result call(const Member& member, const QVariantList& args = {});
    const MemberTable& members() const { return members_; }

    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // The persisted state; load() takes what save() wrote (or an older or
    // newer version of it) and does not mark the control modified.
    virtual QByteArray save() const = 0;
    virtual bool load(const QByteArray& stream) = 0;
    // A fresh instance's state.
    virtual void resetState() = 0;

    // The Properties verb: the control's pages in one tabbed dialog.
    void showProperties();
    virtual std::vector<PageDescriptor> propertyPages() const = 0;
    void aboutBox();

    // An OLE_COLOR (0x00BBGGRR, or 0x800000nn for a system colour) as a
    // colour of this control's palette.
    QColor translateColor(std::uint32_t oleColor) const;
    static std::uint32_t toOleColor(const QColor& c);

    std::uint32_t backColor() const { return backColor_; }
    const QFont& stockFont() const { return font_; }

signals:
    // Every event the control raises, by its dispatch id.
    void eventFired(int dispid, const QVariantList& args);

protected:
    void fire(int dispid, const QVariantList& args = {}) { emit eventFired(dispid, args); }
    // What a put does besides storing: mark modified. Controls that also
    // repaint override it and call the base.
    virtual void afterPut(const Member& member);
    virtual AboutText aboutText() const = 0;

    // Stock members kept by this base.
    void addStockBackColor();
    void addStockFont();
    void addAboutBox();
    void resetStockProperties();
    void setStockBackColor(std::uint32_t c) { backColor_ = c; }
    void setStockFont(const QFont& f) { font_ = f; }

    // The head every control's stream begins with: the version, the extent
    // in HIMETRIC and the mask of the stock properties that follow.
    struct StreamHead {
        std::uint32_t version = 0;
        std::uint32_t mask = 0;
    };
    // Writes it for this control at kVersion10.
    void saveHead(PropertyWriter& w, std::uint32_t mask) const;
    // The start of every load: a fresh instance's state, then the head read
    // and the extent taken; nothing for a stream cut short in the head.
    std::optional<StreamHead> loadHead(PropertyReader& r);

    MemberTable members_;

private:
    bool modified_ = false;
    std::uint32_t backColor_ = 0;
    QFont font_;
};

} // namespace activex
