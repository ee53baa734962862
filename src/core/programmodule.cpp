/*
 * Finds a shared library by module name in the program's module folders, loads it once, keeps it
 * for the rest of the run and resolves functions from it. g_lock serialises the lookups, so two
 * threads never load the same module twice.
 */
#include "core/programmodule.h"

#include "core/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <map>
#include <memory>
#include <mutex>

namespace vorn {

namespace {

std::mutex g_lock;

// Loaded modules by name. They are never unloaded: their libraries keep
// threads and global state that must outlive every caller.
std::map<QString, std::unique_ptr<QLibrary>> &loaded()
{
    // The map is allocated and never deleted, so its destructor never runs at exit and the
    // QLibrary objects are never destroyed.
    static auto *modules = new std::map<QString, std::unique_ptr<QLibrary>>;
    return *modules;
}

} // namespace

QStringList ProgramModuleFolders()
{
    const QString exe = ExecutableFolder();
    // The lib/vornstudio/modules folder under the executable folder's parent is searched before
    // the executable's own folder; cleanPath removes the "..".
    return {QDir::cleanPath(exe + QStringLiteral("/../lib/vornstudio/modules")), exe};
}

QFunctionPointer ProgramModuleFunction(const QString &name, const char *symbol, QString *error)
{
    const std::lock_guard guard(g_lock);
    auto it = loaded().find(name);
    // Only successful loads enter the map, so a module that was not found or failed to load is
    // searched for and tried again on each call.
    if (it == loaded().end()) {
        // The name gets ".so" added, and the first folder holding that file wins: name x looks for
        // x.so in the modules folder, then beside the executable.
        const QString file = name + QStringLiteral(".so");
        QString path;
        for (const QString &folder : ProgramModuleFolders()) {
            if (QFileInfo(folder + u'/' + file).isFile()) {
                path = folder + u'/' + file;
                break;
            }
        }
        if (path.isEmpty()) {
            if (error)
                *error = QCoreApplication::translate("ProgramModule", "Módulo \"%1\" não encontrado em %2.")
                             .arg(file, ProgramModuleFolders().join(QStringLiteral(", ")));
            return nullptr;
        }
        auto library = std::make_unique<QLibrary>(path);
        library->setLoadHints(QLibrary::PreventUnloadHint);
        if (!library->load()) {
            if (error)
                *error = QCoreApplication::translate("ProgramModule", "Não foi possível carregar o módulo \"%1\": %2").arg(path, library->errorString());
            return nullptr;
        }
        it = loaded().emplace(name, std::move(library)).first;
    }
    // A missing symbol leaves the module loaded and cached. error is written only when the caller
    // passed one.
    const QFunctionPointer function = it->second->resolve(symbol);
    if (!function && error)
        *error = QCoreApplication::translate("ProgramModule", "O módulo \"%1\" não tem a função %2.")
                     .arg(it->second->fileName(), QString::fromLatin1(symbol));
    return function;
}

} // namespace vorn
