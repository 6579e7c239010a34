#include "platform/activex/host.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace activex {
namespace {

// Control libraries stay loaded for the life of the program: their
// controls may live until it ends.
QFunctionPointer resolve(const QString& file, const char* symbol, QString* error)
{
    QLibrary lib(file);
    lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!lib.load()) {
        if (error) *error = lib.errorString();
        return nullptr;
    }
    QFunctionPointer f = lib.resolve(symbol);
    if (!f && error) *error = lib.errorString();
    return f;
}

} // namespace

Control* createControl(const QString& name, QWidget* parent, QString* error)
{
    const auto found = Registry().find(name);
    if (!found) {
        if (error) *error = QStringLiteral("class not registered: %1").arg(name);
        return nullptr;
    }
    auto factory = reinterpret_cast<ActiveXFactory>(resolve(found->library, kFactorySymbol, error));
    if (!factory) return nullptr;
    Control* c = factory(found->clsid.toLatin1().constData(), parent);
    if (!c && error) *error = QStringLiteral("the library does not serve %1").arg(found->clsid);
    return c;
}

QStringList registerShipped(const QString& folder, const std::vector<Shipped>& libraries)
{
    QStringList failed;
    const Registry registry;
    for (const Shipped& s : libraries) {
        const auto found = registry.find(s.clsid);
        if (found && QFileInfo::exists(found->library)) continue;
        const QString file = QDir(folder).filePath(s.library);
        auto reg = reinterpret_cast<ActiveXRegister>(resolve(file, "DllRegisterServer", nullptr));
        if (!reg || reg() != kOk) failed << s.library;
    }
    return failed;
}

} // namespace activex
