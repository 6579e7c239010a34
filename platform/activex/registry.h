// Self-registration of controls. A control library exports DllRegisterServer
// and DllUnregisterServer, which record its type library and classes in a
// registry file of ours (an INI file, one per user unless a program or test
// points elsewhere); a host finds a class there by ProgID, alias or class id
// and loads the library that serves it.
#pragma once

#include "platform/activex/dispatch.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace activex {

inline constexpr HResult kTypeLibFailed = 0x80040200; // SELFREG_E_TYPELIB
inline constexpr HResult kClassFailed = 0x80040201;   // SELFREG_E_CLASS

// OLEMISC bits of a windowed control that activates when visible.
inline constexpr std::uint32_t kMiscStatusControl = 0x20191;

struct TypeLibEntry {
    QString libid;
    QString name;
    QString version = QStringLiteral("1.0");
    QString helpString;
    QString helpFile;
};

struct ClassEntry {
    QString clsid;
    QString progId;
    QString typeName;
    QStringList aliases; // further names a host may use for the class
    std::uint32_t miscStatus = 0;
    QString threading = QStringLiteral("Apartment");
    bool insertable = false;
};

struct ServerInfo {
    TypeLibEntry typeLib;
    std::vector<ClassEntry> classes; // control first, then its property page
};

// What the registry knows of one class.
struct Registered {
    QString clsid;
    QString progId;
    QString typeName;
    QString library;
};

// The registry file every registration and look-up uses: by default the
// user's configuration folder; programs and tests may point it elsewhere
// (the setting is process-wide, shared with the loaded libraries).
QString registryPath();
void setRegistryPath(const QString& path);

// Named data sources ("products"): the host says which database file a
// control that asks for the source should open. Empty when unset.
QString dataSource(const QString& name);
void setDataSource(const QString& name, const QString& path);

// The file of the loaded library that holds `address` (a function of it).
QString modulePath(const void* address);

class Registry {
public:
    explicit Registry(QString path = registryPath());
    virtual ~Registry() = default;

    virtual bool writeTypeLib(const TypeLibEntry& lib, const QString& library);
    virtual bool writeClass(const ClassEntry& cls, const TypeLibEntry& lib, const QString& library);
    virtual bool removeTypeLib(const TypeLibEntry& lib);
    virtual bool removeClass(const ClassEntry& cls);

    // By class id ("{...}"), ProgID or alias.
    std::optional<Registered> find(const QString& name) const;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// DllRegisterServer / DllUnregisterServer: the type library, then every
// class. 0 on success, kTypeLibFailed or kClassFailed at the first failure.
HResult registerServer(const ServerInfo& info, const QString& library, Registry& registry);
HResult unregisterServer(const ServerInfo& info, Registry& registry);

} // namespace activex
