// The hosted stock-alarm control as the alarm run drives it: every put and
// call goes through the control's dispatch table, so its coercions (a
// stock of 20.5 is kept as 20) are the control's own.
#pragma once

#include "platform/activex/control.h"
#include "stock/stock_window_alarm.h"

namespace stock {

class DispatchedAlarm : public AlarmControl {
public:
    explicit DispatchedAlarm(activex::Control& control) : control_(control) {}
    void put(int dispid, const QVariant& value) override { control_.put(dispid, value); }
    QVariant call(int dispid) override { return control_.call(dispid).value; }

private:
    activex::Control& control_;
};

} // namespace stock
