// The host side: create a registered control by ProgID, alias or class id,
// and register the control libraries a program ships beside itself.
#pragma once

#include "platform/activex/control.h"
#include "platform/activex/registry.h"

#include <QString>

// What a control library exports besides DllRegisterServer and
// DllUnregisterServer: the factory of its classes (null for a class id it
// does not serve).
extern "C" {
using ActiveXFactory = activex::Control* (*)(const char* clsid, QWidget* parent);
using ActiveXRegister = std::uint32_t (*)();
}

namespace activex {

inline constexpr const char* kFactorySymbol = "ActiveXCreateControl";

// Loads the library the registry names for `name` and creates the control.
// Null, with `error` set, when the class is not registered or the library
// does not load.
Control* createControl(const QString& name, QWidget* parent = nullptr, QString* error = nullptr);

struct Shipped {
    QString library; // file name beside the program, without suffix
    QString clsid;   // a class it serves, to see whether it is registered
};

// Runs DllRegisterServer of every shipped library whose class the registry
// lacks or names at a file that no longer exists. Returns the libraries that
// could not be registered.
QStringList registerShipped(const QString& folder, const std::vector<Shipped>& libraries);

} // namespace activex
