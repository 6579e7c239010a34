// The hosted stock-alarm control as the alarm run drives it: every put and
// call goes through the control's dispatch table, so its coercions (a
// stock of 20.5 is kept as 20) are the control's own.
#pragma once

#include "platform/activex/control.h"
#include "stock/stock_window_alarm.h"

#include <array>

namespace stock {

// One adapter serves one run. A run puts seven figures per stock row, most
// of them the same as the row before (the default settings, the 30 days):
// a put of the value the member took last is left out, since between two
// puts only the run changes the control's figures (its methods read them).
// The members are looked up once, not at every put.
class DispatchedAlarm : public AlarmControl {
public:
    explicit DispatchedAlarm(activex::Control& control) : control_(control) {}
    void put(int dispid, const QVariant& value) override
    {
        Slot* s = slot(dispid);
        if (!s) {
            control_.put(dispid, value);
            return;
        }
        if (s->taken && s->last.typeId() == value.typeId() && s->last == value) return;
        s->taken = s->member && control_.put(*s->member, value).ok();
        if (s->taken) s->last = value;
    }
    QVariant call(int dispid) override
    {
        Slot* s = slot(dispid);
        return (s && s->member ? control_.call(*s->member) : control_.call(dispid)).value;
    }

private:
    struct Slot {
        bool found = false;
        const activex::Member* member = nullptr;
        bool taken = false; // `last` is what the member holds
        QVariant last;
    };
    // The member's slot; none for dispids beyond the table's.
    Slot* slot(int dispid)
    {
        if (dispid < 0 || dispid >= int(slots_.size())) return nullptr;
        Slot& s = slots_[std::size_t(dispid)];
        if (!s.found) {
            s.found = true;
            s.member = control_.members().find(dispid);
        }
        return &s;
    }

    activex::Control& control_;
    std::array<Slot, 32> slots_{};
};

} // namespace stock
