// The build's host functions: the project and preset of the build, the
// compile window, the environment of child processes, the build macros, and
// the commands (execute, RunBat).
#include "core/paths.h"
#include "core/searchpath.h"
#include "process/buildprogress.h"
#include "project/project.h"
#include "script/hostargs.h"
#include "script/hostlibrary.h"
#include "builder/buildinterfaces.h"
#include "builder/buildlibrary.h"
#include "builder/commandexecution.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vorn {

using namespace host;

namespace {

// The build a machine runs for; none when the script runs on its own.
IBuildEnvironment *buildOf(const THarbourVM &vm) { return dynamic_cast<IBuildEnvironment *>(&vm.Host()); }

// Null when the machine's host is no IBuildEnvironment (the dynamic_cast in buildOf fails), so
// every caller below must handle null; they answer empty text or false then.
TProject *currentProject(const THarbourVM &vm)
{
    IBuildEnvironment *build = buildOf(vm);
    return build ? build->CurrentProject() : nullptr;
}

std::optional<TPresetInfo> currentPreset(const THarbourVM &vm)
{
    IBuildEnvironment *build = buildOf(vm);
    return build ? build->CurrentPreset() : std::nullopt;
}

// Empty when there is no build or no preset, so each compiler test below, being a substring match
// on this text, answers false then.
QString versionText(const THarbourVM &vm)
{
    const std::optional<TPresetInfo> preset = currentPreset(vm);
    return preset ? preset->Version : QString();
}

// Case-sensitive and exact: "Clipper (R)" must appear as written.
bool isClipper(const THarbourVM &vm) { return versionText(vm).contains(QLatin1String("Clipper (R)")); }
// Upper-cased first, so "MinGW", "mingw" or "gcc" all match.
bool isGcc(const THarbourVM &vm)
{
    const QString v = versionText(vm).toUpper();
    return v.contains(QLatin1String("MINGW")) || v.contains(QLatin1String("GCC"));
}

// The folder, with its final separator, holding `file` among the ";" list
// (an empty list searches PATH).
QString folderHolding(const QString &file, const QString &folders)
{
    // A blank list falls back to the folders of the process environment; otherwise the text is
    // split by TFolderList::FromText, and folders are tried in list order with the first hit
    // winning.
    const TFolderList list = folders.trimmed().isEmpty() ? TFolderList::FromEnvironment() : TFolderList::FromText(folders);
    for (QString folder : list.Folders()) {
        // Gives the returned folder its final separator and builds the probe path, e.g. "lib"
        // becomes "lib/" and "lib/rtl.lib" is tested.
        if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        if (QFileInfo(FromStoredName(folder + file)).isFile())
            return folder;
    }
    // Empty text means no listed folder holds the file.
    return {};
}

// Registers each alias to the same test; the lambda stores the function pointer, so tests must be
// capture-less functions or lambdas, as the ones passed below are.
void registerTest(THostFunctionRegistry &r, std::initializer_list<const char *> names,
                  bool (*test)(const THarbourVM &))
{
    for (const char *name : names)
        r.Register(QLatin1String(name), [test](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &vm) { res.SetLogical(test(vm)); });
}

} // namespace

void RegisterCommandFunctions(THostFunctionRegistry &registry)
{
    // Three names share one handler: command text, optional integer show mode, optional working
    // folder; absent arguments go to RunCommand as nullopt, and its boolean is the result.
    for (const char *name : {"execute", "system", "__run"})
        registry.Register(QLatin1String(name), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
            const QString command = Text(a, 0);
            const std::optional<int> show = a.Count() >= 2 ? std::optional<int>(a.Items(1)->AsInteger()) : std::nullopt;
            const std::optional<QString> folder = a.Count() >= 3 ? std::optional<QString>(Text(a, 2)) : std::nullopt;
            res.SetLogical(RunCommand(vm.Host(), command, show, folder, OriginOf(vm)));
        });
    registry.Register(QStringLiteral("RunBat"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        // Preset to false so a non-text first argument returns false without running anything.
        res.SetLogical(false);
        if (!IsText(a, 0))
            return;
        const std::optional<int> show = a.Count() >= 2 ? std::optional<int>(a.Items(1)->AsInteger()) : std::nullopt;
        const std::optional<QString> folder = a.Count() >= 3 ? std::optional<QString>(Text(a, 2)) : std::nullopt;
        res.SetLogical(RunBatch(vm.Host(), Text(a, 0), show, folder, OriginOf(vm)));
    });
}

void RegisterBuildEnvironmentFunctions(THostFunctionRegistry &r)
{
    // A query containing "*." lists the project's files by that mask as an array of names; any
    // other query returns one project property as text.
    r.Register(QStringLiteral("Project"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        // Empty text first, so with no build or no project the caller gets "".
        res.SetText(QByteArray());
        TProject *project = currentProject(vm);
        if (!project)
            return;
        const QString query = Text(a, 0);
        if (query.contains(QLatin1String("*."))) {
            // Only a logical true second argument passes all=true to ListFilesByMask; any other or
            // absent value passes false.
            const bool all = a.IsLogical(1) && a.Items(1)->LogValue();
            res.MakeArray(0);
            THB_ITEM name;
            IBuildEnvironment *build = buildOf(vm);
            const auto outputOf = [build](const QString &file) { return build ? build->OutputNameOf(file) : QString(); };
            for (const QString &file : project->ListFilesByMask(query, all, outputOf)) {
                name.SetText(ToBytes(file));
                res.AddElement(name);
            }
            return;
        }
        // Not a property of the project: the empty text.
        res.SetText(ToBytes(project->GetValue(query.trimmed())));
    });
    // The key is trimmed and lower-cased, e.g. " Include " reads the preset's Include; "paths"
    // returns BatchText, and an unknown key leaves the empty text.
    r.Register(QStringLiteral("Compiler"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        res.SetText(QByteArray());
        const std::optional<TPresetInfo> preset = currentPreset(vm);
        if (!preset || !IsText(a, 0))
            return;
        const QString key = Text(a, 0).trimmed().toLower();
        // Pointers into the local preset copy; they are only used inside this call, while that
        // copy lives.
        const struct
        {
            const char *key;
            const QString *value;
        } keys[] = {{"path", &preset->Path},       {"include", &preset->Include}, {"lib", &preset->Lib},
                    {"obj", &preset->Obj},         {"version", &preset->Version}, {"paths", &preset->BatchText}};
        for (const auto &k : keys)
            if (key == QLatin1String(k.key))
                res.SetText(ToBytes(*k.value));
    });
    registerTest(r, {"IsClipper"}, isClipper);
    // The release tests are plain substring checks: "5.3" anywhere in a Clipper version text
    // counts.
    registerTest(r, {"IsClip53"}, [](const THarbourVM &vm) { return isClipper(vm) && versionText(vm).contains(QLatin1String("5.3")); });
    registerTest(r, {"IsClip52"}, [](const THarbourVM &vm) { return isClipper(vm) && versionText(vm).contains(QLatin1String("5.2")); });
    registerTest(r, {"IsClip51"}, [](const THarbourVM &vm) { return isClipper(vm) && versionText(vm).contains(QLatin1String("5.1")); });
    registerTest(r, {"isBlinker"}, [](const THarbourVM &vm) { return versionText(vm).contains(QLatin1String("blinker"), Qt::CaseInsensitive); });
    registerTest(r, {"isRtlink"}, [](const THarbourVM &vm) { return versionText(vm).contains(QLatin1String("rlink"), Qt::CaseInsensitive); });
    registerTest(r, {"isBCC", "isBorland"}, [](const THarbourVM &vm) { return versionText(vm).toUpper().contains(QLatin1String("BCC")); });
    registerTest(r, {"isGCC", "isMinGW"}, isGcc);
    // The leading comma makes ",HB" match only at the start or after a comma: "HB32" gives ",HB32"
    // (true), while "xHB 1.2" gives ",xHB 1.2" (false here, true for IsxHarbour).
    registerTest(r, {"IsHarbour", "IsHB"}, [](const THarbourVM &vm) { return QString(u',' + versionText(vm)).contains(QLatin1String(",HB")); });
    registerTest(r, {"IsxHarbour", "IsxHB"}, [](const THarbourVM &vm) { return QString(u',' + versionText(vm)).contains(QLatin1String(",xHB")); });
    // Picks a runtime library file by family (Clipper tested first, then GCC, else rtl.lib) and
    // returns the folder of the preset's Lib list holding it, with its separator; empty when no
    // preset or no folder has it, and an empty Lib searches PATH.
    r.Register(QStringLiteral("GetLibFolder"), [](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &vm) {
        res.SetText(QByteArray());
        const std::optional<TPresetInfo> preset = currentPreset(vm);
        if (!preset)
            return;
        const QString file = isClipper(vm) ? QStringLiteral("clipper.lib")
                             : isGcc(vm)   ? QStringLiteral("librtl.a")
                                         : QStringLiteral("rtl.lib");
        res.SetText(ToBytes(folderHolding(file, preset->Lib)));
    });
    // Without a progress object nothing happens; a non-text argument clears its line instead of
    // leaving it.
    r.Register(QStringLiteral("Status"), [](THB_ITEMLIST &a, THB_ITEM &, THarbourVM &vm) {
        IBuildProgress *progress = vm.Host().Processes().Progress();
        if (!progress)
            return;
        progress->SetActionText(IsText(a, 0) ? Text(a, 0) : QString());
        progress->SetStatusText(IsText(a, 1) ? Text(a, 1) : QString());
    });
    r.Register(QStringLiteral("ProcessCanceled"), [](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &vm) {
        // False whenever there is no progress object, whatever CancelRequested says.
        res.SetLogical(vm.Host().Processes().Progress() != nullptr && vm.Host().Processes().CancelRequested());
    });
    r.Register(QStringLiteral("PutEnv"), [](THB_ITEMLIST &a, THB_ITEM &, THarbourVM &vm) {
        if (!IsText(a, 0) || !IsText(a, 1))
            return;
        const QString name = Text(a, 0);
        const QString value = Text(a, 1);
        // Blank names and names containing "=" are ignored, since the entry is built as
        // "name=value".
        if (name.trimmed().isEmpty() || name.contains(u'='))
            return;
        const bool append = a.IsLogical(2) && a.Items(2)->LogValue();
        const QString prefix = name + u'=';
        TProcessContext &processes = vm.Host().Processes();
        // Matches an existing entry by "NAME=" without regard to case: with "PATH=C:\x" stored,
        // PutEnv("Path","D:\y",.T.) passes "PATH=C:\x;D:\y", keeping the stored spelling, and
        // without append passes "Path=D:\y".
        for (const QString &entry : processes.EnvironmentOverrides()) {
            if (entry.startsWith(prefix, Qt::CaseInsensitive)) {
                processes.PutEnvironmentOverride(append ? QString(entry + u';' + value) : QString(prefix + value));
                return;
            }
        }
        processes.PutEnvironmentOverride(prefix + value);
    });
    // A non-text argument leaves the result untouched; without a build the text comes back
    // unexpanded.
    r.Register(QStringLiteral("ApplyMacros"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        if (!IsText(a, 0))
            return;
        const QString text = Text(a, 0);
        IBuildEnvironment *build = buildOf(vm);
        res.SetText(ToBytes(build ? build->ExpandMacros(text) : text));
    });
}

const THostFunctionRegistry &BuildLibrary()
{
    // Built on the first call only, as a function-local static; the three groups are registered in
    // this order.
    static const THostFunctionRegistry library = [] {
        THostFunctionRegistry registry;
        RegisterHostLibrary(registry);
        RegisterCommandFunctions(registry);
        RegisterBuildEnvironmentFunctions(registry);
        return registry;
    }();
    return library;
}

} // namespace vorn
