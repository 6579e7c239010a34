#include "platform/activex/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <dlfcn.h>

namespace activex {
namespace {

// Process-wide through the environment, so that a control library that
// carries its own copy of a helper still reads the host's setting.
const char* const kRegistryVariable = "TOVALIN_ACTIVEX_REGISTRY";

QByteArray dataSourceVariable(const QString& name)
{
    return "TOVALIN_DSN_" + name.toUpper().toLatin1();
}

QString classGroup(const QString& clsid) { return QStringLiteral("CLSID/") + clsid.toUpper(); }
QString nameKey(const QString& name) { return QStringLiteral("ProgID/") + name.toLower(); }

bool synced(QSettings& s)
{
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

QString registryPath()
{
    const QString set = qEnvironmentVariable(kRegistryVariable);
    if (!set.isEmpty()) return set;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Olvaro/controls.ini");
}

void setRegistryPath(const QString& path) { qputenv(kRegistryVariable, path.toLocal8Bit()); }

QString dataSource(const QString& name) { return qEnvironmentVariable(dataSourceVariable(name).constData()); }

void setDataSource(const QString& name, const QString& path) { qputenv(dataSourceVariable(name).constData(), path.toLocal8Bit()); }

QString modulePath(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

Registry::Registry(QString path) : path_(std::move(path)) {}

bool Registry::writeTypeLib(const TypeLibEntry& lib, const QString& library)
{
    if (lib.libid.isEmpty() || library.isEmpty()) return false;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSettings s(path_, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("TypeLib/") + lib.libid.toUpper() + QLatin1Char('/') + lib.version);
    s.setValue(QStringLiteral("Name"), lib.name);
    s.setValue(QStringLiteral("HelpString"), lib.helpString);
    s.setValue(QStringLiteral("HelpFile"), lib.helpFile);
    s.setValue(QStringLiteral("Library"), library);
    s.endGroup();
    return synced(s);
}

bool Registry::writeClass(const ClassEntry& cls, const TypeLibEntry& lib, const QString& library)
{
    if (cls.clsid.isEmpty() || cls.progId.isEmpty() || library.isEmpty()) return false;
    QSettings s(path_, QSettings::IniFormat);
    s.beginGroup(classGroup(cls.clsid));
    s.setValue(QStringLiteral("ProgID"), cls.progId);
    s.setValue(QStringLiteral("TypeName"), cls.typeName);
    s.setValue(QStringLiteral("Library"), library);
    s.setValue(QStringLiteral("TypeLib"), lib.libid.toUpper());
    s.setValue(QStringLiteral("Version"), lib.version);
    s.setValue(QStringLiteral("MiscStatus"), cls.miscStatus);
    s.setValue(QStringLiteral("ThreadingModel"), cls.threading);
    s.setValue(QStringLiteral("Insertable"), cls.insertable);
    s.endGroup();
    s.setValue(nameKey(cls.progId), cls.clsid.toUpper());
    for (const QString& alias : cls.aliases) s.setValue(nameKey(alias), cls.clsid.toUpper());
    return synced(s);
}

bool Registry::removeTypeLib(const TypeLibEntry& lib)
{
    QSettings s(path_, QSettings::IniFormat);
    s.remove(QStringLiteral("TypeLib/") + lib.libid.toUpper() + QLatin1Char('/') + lib.version);
    return synced(s);
}

bool Registry::removeClass(const ClassEntry& cls)
{
    QSettings s(path_, QSettings::IniFormat);
    s.remove(classGroup(cls.clsid));
    s.remove(nameKey(cls.progId));
    for (const QString& alias : cls.aliases) s.remove(nameKey(alias));
    return synced(s);
}

std::optional<Registered> Registry::find(const QString& name) const
{
    QSettings s(path_, QSettings::IniFormat);
    QString clsid = name.startsWith(QLatin1Char('{')) ? name.toUpper() : s.value(nameKey(name)).toString();
    if (clsid.isEmpty()) return std::nullopt;
    s.beginGroup(classGroup(clsid));
    if (!s.contains(QStringLiteral("Library"))) return std::nullopt;
    return Registered{clsid, s.value(QStringLiteral("ProgID")).toString(), s.value(QStringLiteral("TypeName")).toString(),
                      s.value(QStringLiteral("Library")).toString()};
}

HResult registerServer(const ServerInfo& info, const QString& library, Registry& registry)
{
    if (!registry.writeTypeLib(info.typeLib, library)) return kTypeLibFailed;
    for (const ClassEntry& cls : info.classes)
        if (!registry.writeClass(cls, info.typeLib, library)) return kClassFailed;
    return kOk;
}

HResult unregisterServer(const ServerInfo& info, Registry& registry)
{
    if (!registry.removeTypeLib(info.typeLib)) return kTypeLibFailed;
    for (const ClassEntry& cls : info.classes)
        if (!registry.removeClass(cls)) return kClassFailed;
    return kOk;
}

} // namespace activex
