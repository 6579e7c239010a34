// The exports of the Pellkey library: self-registration and the factory a
// host resolves to create the control.
#include "controls/guids.h"
#include "controls/pellkey/pellkeyctrl.h"
#include "platform/activex/host.h"

extern "C" {

Q_DECL_EXPORT std::uint32_t DllRegisterServer()
{
    activex::Registry registry;
    return activex::registerServer(pellkey::pellkeyServer(),
                                   activex::modulePath(reinterpret_cast<const void*>(&DllRegisterServer)), registry);
}

Q_DECL_EXPORT std::uint32_t DllUnregisterServer()
{
    activex::Registry registry;
    return activex::unregisterServer(pellkey::pellkeyServer(), registry);
}

// The library stays loaded while the program runs (S_FALSE).
Q_DECL_EXPORT std::uint32_t DllCanUnloadNow() { return 1; }

Q_DECL_EXPORT activex::Control* ActiveXCreateControl(const char* clsid, QWidget* parent)
{
    if (QString::fromLatin1(clsid).compare(QLatin1String(controls::kPellkeyClass), Qt::CaseInsensitive) != 0) return nullptr;
    return new pellkey::CPellkeyCtrl(parent);
}
}
