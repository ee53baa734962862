// Build-environment functions: the current project and preset, the compile
// window, the environment of child processes and the build macros.
#include "core/paths.h"
#include "process/buildprogress.h"
#include "process/environment.h"
#include "process/processstate.h"
#include "project/project.h"
#include "script/hostargs.h"
#include "script/hostlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vorn {

using namespace host;

namespace {

// Null when no build environment is installed. Every host function below then leaves its empty
// default.
TProject *currentProject() { return BuildEnvironment() ? BuildEnvironment()->CurrentProject() : nullptr; }

std::optional<TPresetInfo> currentPreset()
{
    return BuildEnvironment() ? BuildEnvironment()->CurrentPreset() : std::nullopt;
}

// The empty text when there is no preset, so every compiler test below answers false then.
QString versionText()
{
    const std::optional<TPresetInfo> preset = currentPreset();
    return preset ? preset->Version : QString();
}

// Case-sensitive: only the exact "Clipper (R)" marks a Clipper preset.
bool isClipper() { return versionText().contains(QLatin1String("Clipper (R)")); }
bool isGcc()
{
    // Upper-cased first, so "MinGW" and "gcc" also match.
    const QString v = versionText().toUpper();
    return v.contains(QLatin1String("MINGW")) || v.contains(QLatin1String("GCC"));
}

// The folder, with its final separator, holding `file` among the ";" list
// (an empty list searches PATH).
QString folderHolding(const QString &file, const QString &folders)
{
    // A blank or all-whitespace list searches PATH, split by the platform separator. Any other
    // list is split on ';' only, whatever the platform.
    const QStringList list = folders.trimmed().isEmpty() ? qEnvironmentVariable("PATH").split(QDir::listSeparator())
                                                         : folders.split(u';');
    for (QString folder : list) {
        // A separator is added so the result joins directly with a file name. For example,
        // "C:\bcc\lib" is tested as "C:\bcc\lib/rtl.lib" and returned as "C:\bcc\lib/".
        if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        // The first listed folder that holds a regular file of that name wins; a folder with that
        // name does not count.
        if (QFileInfo(FromStoredName(folder + file)).isFile())
            return folder;
    }
    return {};
}

// Registers the same argument-less test under each alias, such as "isGCC" and "isMinGW". The
// captured function pointer also accepts the capture-less lambdas below. The result is always a
// logical.
void registerTest(THostFunctionRegistry &r, std::initializer_list<const char *> names, bool (*test)())
{
    for (const char *name : names)
        r.Register(QLatin1String(name), [test](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &) { res.SetLogical(test()); });
}

} // namespace

void RegisterBuildEnvironmentFunctions(THostFunctionRegistry &r)
{
    // The result starts as the empty text, so a call without a project answers "".
    r.Register(QStringLiteral("Project"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        res.SetText(QByteArray());
        TProject *project = currentProject();
        if (!project)
            return;
        const QString query = Text(a, 0);
        // A query holding "*." is a file mask, for example Project("*.prg", .T.). The optional
        // second logical is passed to ListFilesByMask as `all`, and the answer is an array of
        // names.
        if (query.contains(QLatin1String("*."))) {
            const bool all = a.IsLogical(1) && a.Items(1)->LogValue();
            // Made before the loop, so a mask with no match answers an empty array rather than
            // text.
            res.MakeArray(0);
            THB_ITEM name;
            for (const QString &file : project->ListFilesByMask(query, all)) {
                name.SetText(ToBytes(file));
                res.AddElement(name);
            }
            return;
        }
        // Not a property of the project: the empty text.
        res.SetText(ToBytes(project->GetValue(query.trimmed())));
    });
    r.Register(QStringLiteral("Compiler"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        res.SetText(QByteArray());
        const std::optional<TPresetInfo> preset = currentPreset();
        if (!preset || !IsText(a, 0))
            return;
        // Trimmed and lower-cased, so " Include " selects "include". The key "paths" answers the
        // preset's BatchText. An unknown key, or an argument that is not text, leaves the empty
        // text.
        const QString key = Text(a, 0).trimmed().toLower();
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
    // The Clipper version tests also need isClipper, so a non-Clipper preset whose version text
    // holds "5.3" still answers false.
    registerTest(r, {"IsClip53"}, [] { return isClipper() && versionText().contains(QLatin1String("5.3")); });
    registerTest(r, {"IsClip52"}, [] { return isClipper() && versionText().contains(QLatin1String("5.2")); });
    registerTest(r, {"IsClip51"}, [] { return isClipper() && versionText().contains(QLatin1String("5.1")); });
    registerTest(r, {"isBlinker"}, [] { return versionText().contains(QLatin1String("blinker"), Qt::CaseInsensitive); });
    registerTest(r, {"isRtlink"}, [] { return versionText().contains(QLatin1String("rlink"), Qt::CaseInsensitive); });
    registerTest(r, {"isBCC", "isBorland"}, [] { return versionText().toUpper().contains(QLatin1String("BCC")); });
    registerTest(r, {"isGCC", "isMinGW"}, isGcc);
    // The comma put in front makes ",HB" match only at the start or after a comma. "HB,..."
    // becomes ",HB,..." and matches, while "xHB" becomes ",xHB" and, being case-sensitive, does
    // not.
    registerTest(r, {"IsHarbour", "IsHB"}, [] { return QString(u',' + versionText()).contains(QLatin1String(",HB")); });
    registerTest(r, {"IsxHarbour", "IsxHB"}, [] { return QString(u',' + versionText()).contains(QLatin1String(",xHB")); });
    r.Register(QStringLiteral("GetLibFolder"), [](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &) {
        res.SetText(QByteArray());
        const std::optional<TPresetInfo> preset = currentPreset();
        if (!preset)
            return;
        // Clipper is tested before GCC. The chosen runtime library file is then searched for in
        // the preset's Lib list.
        const QString file = isClipper() ? QStringLiteral("clipper.lib")
                             : isGcc()   ? QStringLiteral("librtl.a")
                                         : QStringLiteral("rtl.lib");
        res.SetText(ToBytes(folderHolding(file, preset->Lib)));
    });
    // A text argument that is missing or not text clears its line. Processing events lets the
    // window repaint, and lets a cancel click register, during a long script; this happens only
    // when an application object exists.
    r.Register(QStringLiteral("Status"), [](THB_ITEMLIST &a, THB_ITEM &, THarbourVM &) {
        IBuildProgress *progress = BuildProgress();
        if (!progress)
            return;
        progress->SetActionText(IsText(a, 0) ? Text(a, 0) : QString());
        progress->SetStatusText(IsText(a, 1) ? Text(a, 1) : QString());
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    });
    r.Register(QStringLiteral("ProcessCanceled"), [](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &) {
        // False without a progress window, even when a cancel was requested.
        res.SetLogical(BuildProgress() != nullptr && ProcessCancelRequested());
    });
    r.Register(QStringLiteral("PutEnv"), [](THB_ITEMLIST &a, THB_ITEM &, THarbourVM &) {
        if (!IsText(a, 0) || !IsText(a, 1))
            return;
        const QString name = Text(a, 0);
        const QString value = Text(a, 1);
        // A blank name, or one holding '=', is ignored, because it could not be written as a
        // "NAME=value" entry.
        if (name.trimmed().isEmpty() || name.contains(u'='))
            return;
        const bool append = a.IsLogical(2) && a.Items(2)->LogValue();
        const QString prefix = name + u'=';
        // The existing entry is found by a case-insensitive "NAME=" prefix. With append,
        // PutEnv("path", "C:\b", .T.) over "PATH=C:\a" gives "PATH=C:\a;C:\b", keeping the stored
        // name's case. Without append, the result is "path=C:\b".
        for (const QString &entry : EnvironmentOverrides()) {
            if (entry.startsWith(prefix, Qt::CaseInsensitive)) {
                PutEnvironmentOverride(append ? QString(entry + u';' + value) : QString(prefix + value));
                return;
            }
        }
        PutEnvironmentOverride(prefix + value);
    });
    // A non-text argument leaves the result untouched. Without a build environment, the text comes
    // back unchanged.
    r.Register(QStringLiteral("ApplyMacros"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        if (!IsText(a, 0))
            return;
        const QString text = Text(a, 0);
        res.SetText(ToBytes(BuildEnvironment() ? BuildEnvironment()->ExpandMacros(text) : text));
    });
}

} // namespace vorn
