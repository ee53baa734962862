/*
 * Edits a project through a private copy made at construction, each parameter set first completed
 * from its compiler definition. Ticks, files, target, general options and compiler parameters
 * change only that copy and raise m_changed. Which presets are enabled lives in each set's
 * comma-separated PresetsName list: Presets reads it back and Tick writes it. m_ticksChanged makes
 * Save give every file the per-file properties first. Save then drops sets with no enabled preset,
 * hands the copy to the project, makes the development preset its Compiler and saves it.
 */
#include "builder/projectoptions.h"

#include "builder/compilerlist.h"
#include "core/paths.h"
#include "project/unit.h"

#include <QFileInfo>

#include <algorithm>

namespace vorn {

namespace {

// Splits a comma list, trims each item and drops blank ones, e.g. " a, ,b " gives ["a","b"]; an
// empty result means the set builds nothing.
QStringList presetItems(const QString &list)
{
    QStringList items;
    for (const QString &item : list.split(u','))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

} // namespace

// m_compilers is kept by reference, so the list must outlive this object; m_development starts as
// the project's current Compiler.
TProjectOptions::TProjectOptions(const TProject &project, const TCompilerList &compilers)
    : m_compilers(compilers), m_copy(std::make_unique<TProject>(project.Context())), m_development(project.Compiler())
{
    m_copy->Assign(project);
    // A set read from the file holds only the values given there: the
    // definition declares the rest, so every parameter can be edited.
    TCompilerParamsList &sets = m_copy->CompilerParamsList();
    // Sets whose name matches no definition file are left exactly as read.
    for (int i = 0; i < sets.Count(); ++i) {
        const int definition = compilers.IndexOfFileName(sets.Items(i)->Name());
        if (definition >= 0)
            compilers.Items(definition)->FillParameterSet(*sets.Items(i));
    }
}

// One entry per preset with a non-blank ID, in definition order and then preset order; ticked when
// the trimmed ID is in the set's PresetsName list, and a definition without a set gives only
// unticked entries.
std::vector<TOptionsPreset> TProjectOptions::Presets() const
{
    std::vector<TOptionsPreset> presets;
    for (int i = 0; i < m_compilers.Count(); ++i) {
        const TCompiler *definition = m_compilers.Items(i);
        const QString file = ExtractFileName(definition->FileName());
        const int set = m_copy->CompilerParamsList().IndexOfName(file);
        const QStringList enabled =
            set >= 0 ? presetItems(m_copy->CompilerParamsList().Items(set)->PresetsName()) : QStringList();
        for (const TCompilerPreset &p : definition->ParsedPresets())
            if (!p.ID.trimmed().isEmpty())
                presets.push_back({file, definition->Name(), PresetDisplayName(p.Version), p.ID.trimmed(),
                                   enabled.contains(p.ID.trimmed())});
    }
    return presets;
}

// The first definition holding the ID handles it; unticking for a definition with no set changes
// nothing but still returns true, while ticking creates the set named by the definition's file,
// filled with its defaults.
bool TProjectOptions::Tick(const QString &id, bool on)
{
    for (int i = 0; i < m_compilers.Count(); ++i) {
        const TCompiler *definition = m_compilers.Items(i);
        if (definition->IndexOfPresetID(id) < 0)
            continue;
        const QString file = ExtractFileName(definition->FileName());
        TCompilerParamsList &sets = m_copy->CompilerParamsList();
        int set = sets.IndexOfName(file);
        if (set < 0) {
            if (!on)
                return true;
            set = sets.Add();
            sets.Items(set)->SetName(file);
            definition->FillParameterSet(*sets.Items(set));
        }
        QStringList enabled = presetItems(sets.Items(set)->PresetsName());
        if (on && !enabled.contains(id))
            enabled << id;
        if (!on)
            enabled.removeAll(id);
        sets.Items(set)->SetPresetsName(enabled.join(u','));
        // Read by ApplyUnitProperties, which Save calls, so files get their per-file properties
        // only after a tick changed.
        m_ticksChanged = true;
        // A project builds with a preset it has ticked: the first one ticked
        // becomes the development preset until the user names another, and
        // unticking it passes that on to a preset still ticked.
        if (on && !isTicked(m_development))
            m_development = id;
        if (!on && m_development == id)
            m_development = firstTicked();
        m_changed = true;
        return true;
    }
    // False only when no definition has the ID; nothing was changed then.
    return false;
}

// Blank IDs are never ticked; others are compared trimmed against the rebuilt Presets list.
bool TProjectOptions::isTicked(const QString &id) const
{
    if (id.trimmed().isEmpty())
        return false;
    for (const TOptionsPreset &p : Presets())
        if (p.ticked && p.id == id.trimmed())
            return true;
    return false;
}

// The first ticked preset in Presets order, or empty when none is ticked.
QString TProjectOptions::firstTicked() const
{
    for (const TOptionsPreset &p : Presets())
        if (p.ticked)
            return p.id;
    return QString();
}

// An empty ID clears the development preset; any other is ticked first, creating its set when
// needed, and an ID no definition has returns false, leaving the development preset as it was.
bool TProjectOptions::SetDevelopment(const QString &id)
{
    if (id.isEmpty()) {
        m_development.clear();
        m_changed = true;
        return true;
    }
    if (!Tick(id, true))
        return false;
    m_development = id;
    return true;
}

bool TProjectOptions::AddFile(const QString &fileName)
{
    // Relative names are resolved against the copy's root so that the same file given relative or
    // absolute is found by IndexOfFile and not added twice.
    const QString full = QFileInfo(fileName).isAbsolute() ? fileName : ResolveAgainstRoot(fileName, m_copy->Root());
    if (m_copy->IndexOfFile(full) >= 0)
        return false;
    m_copy->AddFile(full);
    m_changed = true;
    return true;
}

bool TProjectOptions::RemoveFile(const QString &fileName)
{
    const QString full = QFileInfo(fileName).isAbsolute() ? fileName : ResolveAgainstRoot(fileName, m_copy->Root());
    const int index = m_copy->IndexOfFile(full);
    if (index < 0)
        return false;
    m_copy->DeleteUnit(index);
    m_changed = true;
    return true;
}

// The stored name keeps its length but gets the lower-cased target type as extension: folder
// "out/", name "app.EXE", type "EXE" gives ext ".exe", name.left(7-4) "app", then "out/app.exe";
// it drops as many trailing characters as ext has.
QString TProjectOptions::Target() const
{
    const QString folder = ExcludeTrailingSeparator(m_copy->OutputFolder());
    const QString ext = m_copy->TargetType().isEmpty() ? QString() : u'.' + m_copy->TargetType().toLower();
    const QString name = m_copy->OutputFileName();
    return folder + u'/' + (ext.isEmpty() ? name : name.left(name.size() - ext.size()) + ext);
}

// Worked case: root "/p", target "bin/app.exe" gives type "EXE", name "app", folder "/p/bin",
// stored relative to the root; a target in the root itself stores an empty folder, and a file
// without suffix keeps its whole name with an empty type.
void TProjectOptions::SetTarget(const QString &targetFile)
{
    const QString root = ExcludeTrailingSeparator(m_copy->Root());
    const QString full = QFileInfo(targetFile).isAbsolute() ? targetFile : ResolveAgainstRoot(targetFile, root);
    const QFileInfo info(full);
    m_copy->SetTargetType(info.suffix().toUpper());
    m_copy->SetOutPutName(info.suffix().isEmpty() ? info.fileName() : info.completeBaseName());
    // The output folder is read against the root: stored so.
    const QString folder = info.absolutePath();
    m_copy->SetOutPutPath(SamePath(folder, root)     ? QString()
                          : IsBelowFolder(folder, root) ? RelativeToRoot(folder, root)
                                                        : folder);
    m_changed = true;
}

bool TProjectOptions::SetValue(const QString &name, const QString &value)
{
    // "target" in any case goes to SetTarget and always succeeds; every other name is left to the
    // project's SetValue, whose false passes through with nothing marked changed.
    if (name.compare(QLatin1String("target"), Qt::CaseInsensitive) == 0) {
        SetTarget(value);
        return true;
    }
    if (!m_copy->SetValue(name, value))
        return false;
    m_changed = true;
    return true;
}

// A name is first read as "set.parameter", split at the last dot: "Harbour.xCompiler.hbflags"
// gives set "Harbour.xCompiler" and parameter "hbflags". When that set is missing or its
// definition lacks the key, the whole name is searched in every set.
bool TProjectOptions::SetParameter(const QString &name, const QString &value)
{
    TCompilerParamsList &sets = m_copy->CompilerParamsList();
    TCompilerParam *target = nullptr;
    const TCompiler *definition = nullptr;
    QString parameter = name.trimmed();
    // The sets that build something: a set without an enabled preset goes at Save.
    const auto definitionOf = [&](const TCompilerParam &set) -> const TCompiler * {
        const int index = m_compilers.IndexOfFileName(set.Name());
        return index >= 0 && !presetItems(set.PresetsName()).isEmpty() ? m_compilers.Items(index) : nullptr;
    };
    const auto has = [](const TCompiler *d, const QString &p) {
        return d && !p.isEmpty() && !d->GetKey(u'.' + p).isEmpty();
    };
    // dot > 0 keeps a leading dot from being read as an empty set name.
    if (const qsizetype dot = parameter.lastIndexOf(u'.'); dot > 0) {
        const int set = sets.IndexOfName(parameter.left(dot));
        const TCompiler *d = set >= 0 ? definitionOf(*sets.Items(set)) : nullptr;
        if (has(d, parameter.mid(dot + 1))) {
            target = sets.Items(set);
            definition = d;
            parameter = parameter.mid(dot + 1);
        }
    }
    if (!target) {
        for (int i = 0; i < sets.Count(); ++i) {
            const TCompiler *d = definitionOf(*sets.Items(i));
            if (!has(d, parameter))
                continue;
            if (target)
                return false; // more than one set has it: the definition must be named
            target = sets.Items(i);
            definition = d;
        }
    }
    if (!target)
        return false;
    // With a ".select" list the value must match one choice trimmed and in any case and is stored
    // in the list's spelling: choices "Yes,No" and value " no " store "No"; no match stores
    // nothing and returns false.
    QString text = value;
    const QString select = definition->GetKey(u'.' + parameter + QStringLiteral(".select"));
    if (!select.trimmed().isEmpty()) {
        const QStringList choices = select.split(u',');
        const auto choice = std::find_if(choices.begin(), choices.end(), [&](const QString &c) {
            return c.trimmed().compare(value.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (choice == choices.end())
            return false;
        text = choice->trimmed();
    }
    target->SetValue(parameter, text);
    m_changed = true;
    return true;
}

// Every file receives AddUnitProperties once for each definition whose set has an enabled preset;
// the flag is cleared first, so a second call does nothing until another tick.
void TProjectOptions::ApplyUnitProperties()
{
    if (!m_ticksChanged)
        return;
    m_ticksChanged = false;
    const TCompilerParamsList &sets = m_copy->CompilerParamsList();
    for (int i = 0; i < m_compilers.Count(); ++i) {
        const TCompiler *definition = m_compilers.Items(i);
        const int set = sets.IndexOfName(ExtractFileName(definition->FileName()));
        if (set < 0 || presetItems(sets.Items(set)->PresetsName()).isEmpty())
            continue;
        for (int u = 0; u < m_copy->UnitCount(); ++u)
            definition->AddUnitProperties(*m_copy->UnitAt(u));
    }
}

bool TProjectOptions::Save(TProject &project, QString *error)
{
    ApplyUnitProperties();
    TCompilerParamsList &sets = m_copy->CompilerParamsList();
    // Walks backwards so that deleting a set keeps the indexes of those not yet visited valid.
    for (int i = sets.Count() - 1; i >= 0; --i)
        if (presetItems(sets.Items(i)->PresetsName()).isEmpty())
            sets.Delete(i);
    project.Assign(*m_copy);
    // Set after Assign so that the copy's own Compiler does not overwrite the development preset.
    project.SetCompiler(m_development);
    // On failure m_changed stays true and the error text comes from the project's Save.
    if (!project.Save(error))
        return false;
    m_changed = false;
    return true;
}

} // namespace vorn
