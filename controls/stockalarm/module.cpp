// The exports of the Rudivuzud library: self-registration and the factory a
// host resolves to create the control.
#include "controls/guids.h"
#include "controls/stockalarm/rudivuzudctrl.h"
#include "platform/activex/host.h"
#include "platform/msgbox/dialogs.h"

extern "C" {

Q_DECL_EXPORT std::uint32_t DllRegisterServer()
{
    activex::Registry registry;
    return activex::registerServer(stockalarm::rudivuzudServer(),
                                   activex::modulePath(reinterpret_cast<const void*>(&DllRegisterServer)), registry);
}

Q_DECL_EXPORT std::uint32_t DllUnregisterServer()
{
    activex::Registry registry;
    return activex::unregisterServer(stockalarm::rudivuzudServer(), registry);
}

// The library stays loaded while the program runs (S_FALSE).
Q_DECL_EXPORT std::uint32_t DllCanUnloadNow() { return 1; }

Q_DECL_EXPORT activex::Control* ActiveXCreateControl(const char* clsid, QWidget* parent)
{
    if (QString::fromLatin1(clsid).compare(QLatin1String(controls::kRudivuzudClass), Qt::CaseInsensitive) != 0)
        return nullptr;
    // The stock dialog's messages go through this library's own copy of the
    // message boxes: show them as real dialogs.
    msgbox::useDialogs();
    return new stockalarm::CRudivuzudCtrl(parent);
}
}
