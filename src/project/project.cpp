/*
 * Holds a project's named text settings and its ordered list of owned file units, and derives
 * output names and folders from them. Settings go through one static published table:
 * FindPublished matches a name case-insensitively after trimming, GetValue reads a field through
 * its member pointer or computes the read-only ones, and SetValue writes only entries marked
 * settable. Units live in m_units and each is linked back to the project with SetProject; the
 * destructor, DeleteUnit and Assign clear that link before a unit goes. PrepareUnit gives a unit
 * its Compile, Filename and Group properties with shared hints, and ListFilesByMask follows each
 * file through its chain of outputs.
 */
#include "project/project.h"

#include "core/paths.h"
#include "core/truth.h"
#include "project/definitions.h"
#include "project/symbolstore.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <algorithm>

namespace vorn {

TProject::TProject(const TProjectContext &context) : m_context(context)
{
    // QRandomGenerator::bounded excludes its upper bound, so the identity lies in 1 .. 0x7FFFFFFE
    // and a new project never has 0, the default of m_uniqueId.
    m_uniqueId = static_cast<int32_t>(QRandomGenerator::global()->bounded(1, 0x7FFFFFFF));
}

// Each unit's back link is cleared before m_units destroys the units.
TProject::~TProject()
{
    for (auto &u : m_units)
        u->SetProject(nullptr);
}

// Built once on the first call; a function-local static is initialised thread-safely in C++.
// Entries with a null field are computed and read-only, and GetValue handles them by name. The
// order here only matters for lookup, since the written order comes from GetPropertyNames.
const std::vector<TProject::Published> &TProject::PublishedTable()
{
    static const std::vector<Published> table = {
        {"FileName", nullptr, false},
        {"DisplayName", nullptr, false},
        {"OutPutName", &TProject::m_outPutName, true},
        {"OutPutPath", &TProject::m_outPutPath, true},
        {"TargetType", &TProject::m_targetType, true},
        {"OutPutNameFormated", nullptr, false},
        {"Compiler", &TProject::m_compiler, true},
        {"Root", &TProject::m_root, true},
        {"RunParams", &TProject::m_runParams, true},
        {"RunPath", &TProject::m_runPath, true},
        {"UniqueID", nullptr, false},
        {"PathCH", &TProject::m_pathCH, true},
        {"PathLib", &TProject::m_pathLib, true},
        {"PathObj", &TProject::m_pathObj, true},
        {"PathToOutput", &TProject::m_pathToOutput, true},
        {"Defines", &TProject::m_defines, true},
        {"DocumentRoot", &TProject::m_documentRoot, true},
        {"MakeIncFile", &TProject::m_makeIncFile, true},
        {"TaskPrepare", &TProject::m_taskPrepare, true},
        {"TaskFinalize", &TProject::m_taskFinalize, true},
    };
    return table;
}

// A linear scan that trims the asked name and ignores case, so " root " and "ROOT" both find Root.
// The first match wins, and the table holds no name twice.
const TProject::Published *TProject::FindPublished(const QString &name)
{
    const QString n = name.trimmed();
    for (const Published &p : PublishedTable())
        if (n.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// These are exactly the 16 settable table entries, in the order ToFileText writes them. The four
// computed names are never written.
QStringList TProject::GetPropertyNames() const
{
    return {QStringLiteral("Compiler"),     QStringLiteral("OutPutName"), QStringLiteral("TargetType"),
            QStringLiteral("OutPutPath"),   QStringLiteral("Root"),       QStringLiteral("RunPath"),
            QStringLiteral("RunParams"),    QStringLiteral("PathCH"),     QStringLiteral("PathLib"),
            QStringLiteral("PathObj"),      QStringLiteral("PathToOutput"), QStringLiteral("Defines"),
            QStringLiteral("DocumentRoot"), QStringLiteral("MakeIncFile"), QStringLiteral("TaskPrepare"),
            QStringLiteral("TaskFinalize")};
}

// Unknown names give an empty string. Computed names are matched by the table's own spelling, so
// the caller's case and spaces no longer matter at that point.
QString TProject::GetValue(const QString &name) const
{
    const Published *p = FindPublished(name);
    if (!p)
        return QString();
    if (p->field)
        return this->*(p->field);
    const QString n = QString::fromLatin1(p->name);
    if (n == QLatin1String("FileName"))
        return m_fileName;
    if (n == QLatin1String("DisplayName"))
        return DisplayName();
    if (n == QLatin1String("OutPutNameFormated"))
        return OutPutNameFormated();
    if (n == QLatin1String("UniqueID"))
        return QString::number(m_uniqueId);
    return QString();
}

// Static, so the reader can test a name before the project holds any values. It returns false for
// unknown and for computed names.
bool TProject::IsSettableProperty(const QString &name)
{
    const Published *p = FindPublished(name);
    return p && p->settable;
}

// The settable test comes first because every settable entry has a non-null field, which the
// member-pointer write needs. The value is stored as given, untrimmed.
bool TProject::SetValue(const QString &name, const QString &value)
{
    const Published *p = FindPublished(name);
    if (!p || !p->settable)
        return false;
    this->*(p->field) = value;
    return true;
}

QString TProject::DisplayName() const { return ExtractFileName(m_fileName); }

// Example: OutPutName "out/app" with type "so" gives "out/libapp.so". "libapp" with type "a" keeps
// its name and gives "libapp.a". The "lib" test is case-sensitive.
QString TProject::OutputFileName() const
{
    // A blank type returns the name as stored, with no dot and no lib prefix.
    if (m_targetType.trimmed().isEmpty())
        return m_outPutName;
    QString name = m_outPutName;
    if (MakesStaticLibrary() || MakesSharedLibrary()) {
        // This is the last separator of either kind. With none, both searches give -1 and slash +
        // 1 is 0, so the test and the insert cover the whole name.
        const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
        if (!name.mid(slash + 1).startsWith(QLatin1String("lib")))
            name.insert(slash + 1, QLatin1String("lib"));
    }
    return name + u'.' + m_targetType;
}

// Both tests trim and ignore case, so " SO " counts. OutputFileName still appends the type exactly
// as stored.
bool TProject::MakesStaticLibrary() const { return m_targetType.trimmed().compare(QLatin1String("a"), Qt::CaseInsensitive) == 0; }
bool TProject::MakesSharedLibrary() const { return m_targetType.trimmed().compare(QLatin1String("so"), Qt::CaseInsensitive) == 0; }

// OutputFolder always ends in a separator, so plain concatenation forms the path.
QString TProject::OutPutNameFormated() const { return OutputFolder() + OutputFileName(); }

bool TProject::MakesIncFile() const { return IsMakeIncTrue(m_makeIncFile); }

// Takes ownership of the store; any previous store is destroyed.
void TProject::SetTagList(std::unique_ptr<ISymbolStore> list) { m_tagList = std::move(list); }

// Returns the new unit's index, which is always the last. With a source, the unit is linked to
// this project before Assign copies the source's values into it. Without one it starts bare, with
// none of the standard properties that PrepareUnit adds.
int TProject::AddUnit(const TUnit *source)
{
    auto unit = std::make_unique<TUnit>();
    unit->SetProject(this);
    if (source)
        unit->Assign(*source);
    m_units.push_back(std::move(unit));
    return UnitCount() - 1;
}

// The unit is linked but not stored; the caller owns it until AdoptUnits. It neither reads nor
// changes m_units, which lets addEntries call it from two threads.
std::unique_ptr<TUnit> TProject::MakeUnit()
{
    auto unit = std::make_unique<TUnit>();
    unit->SetProject(this);
    return unit;
}

// Units are appended in the vector's order, and the caller's emptied pointers are then cleared.
// Every slot must hold a unit, because nothing here checks for null.
void TProject::AdoptUnits(std::vector<std::unique_ptr<TUnit>> &units)
{
    m_units.reserve(m_units.size() + units.size());
    for (auto &unit : units)
        m_units.push_back(std::move(unit));
    units.clear();
}

// The name is set before PrepareUnit, which re-sets Filename from unit.Filename() to attach its
// hint, so the name survives. A name of only spaces returns -1; any other name is stored
// untrimmed.
int TProject::AddFile(const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        return -1;
    const int index = AddUnit();
    TUnit &unit = *m_units[index];
    unit.SetValue(QStringLiteral("Filename"), fileName);
    PrepareUnit(unit);
    return index;
}

// The three hints are translated only on the first call. Nothing here is synchronised, so it must
// run on one thread before PrepareUnit runs on several.
void TProject::PrepareUnitHints()
{
    if (!m_unitHints)
        m_unitHints = UnitHints{
            QCoreApplication::translate("Project", "Determina se este arquivo deve ser considerado no momento da compilação/linkedição"),
            QCoreApplication::translate("Project", "Especifica o nome do arquivo (completamente qualificado) anexo à este projeto"),
            QCoreApplication::translate("Project", "Especifica o nome do grupo onde este arquivo estará agrupado. Este grupo pode "
                                                   "conter um texto que qualquer tipo apenas para refência futura.")};
}

// Each property is set first so that FindProperty can find it, and only then given its hint.
// Compile is reset to "Sim" on every call. Filename and Group are re-set to their current values.
void TProject::PrepareUnit(TUnit &unit)
{
    PrepareUnitHints();
    unit.SetValue(QStringLiteral("Compile"), QStringLiteral("Sim"));
    if (TUnitProperty *p = unit.FindProperty(QStringLiteral("Compile"))) {
        p->Select = QStringLiteral("Sim,Não"); // untranslated: the values the project file holds
        p->Hint = m_unitHints->compile;
    }
    unit.SetValue(QStringLiteral("Filename"), unit.Filename());
    if (TUnitProperty *p = unit.FindProperty(QStringLiteral("Filename")))
        p->Hint = m_unitHints->filename;
    unit.SetValue(QStringLiteral("Group"), unit.Group());
    if (TUnitProperty *p = unit.FindProperty(QStringLiteral("Group")))
        p->Hint = m_unitHints->group;
    // Without a catalog, or with no current definition, the unit keeps just the three standard
    // properties.
    if (m_context.catalog)
        if (IProjectDefinition *definition = m_context.catalog->CurrentDefinition())
            definition->AddUnitProperties(unit);
}

// A negative or too-large index gives null. The project keeps ownership of the unit.
TUnit *TProject::UnitAt(int index) const
{
    if (index < 0 || index >= UnitCount())
        return nullptr;
    return m_units[index].get();
}

// Returns the first unit whose name SamePath judges equal, or -1. When a file appears twice, the
// lower index is returned.
int TProject::IndexOfFile(const QString &fileName) const
{
    for (int i = 0; i < UnitCount(); ++i)
        if (SamePath(m_units[i]->Filename(), fileName))
            return i;
    return -1;
}

// Both the identity and the path must match; the first such unit wins, otherwise -1.
int TProject::IndexOfUnitID(int32_t id, const QString &fileName) const
{
    for (int i = 0; i < UnitCount(); ++i)
        if (m_units[i]->UniqueID() == id && SamePath(m_units[i]->Filename(), fileName))
            return i;
    return -1;
}

// Invalid indexes are ignored. The link is cleared before erase destroys the unit, and every later
// unit shifts down by one.
void TProject::DeleteUnit(int index)
{
    if (index < 0 || index >= UnitCount())
        return;
    m_units[index]->SetProject(nullptr);
    m_units.erase(m_units.begin() + index);
}

// Relative: index 2 with target -1 moves the unit to 1. Absolute: the target is the unit's final
// index, so with 5 units, index 0 and target 4 it ends up last. If either index is out of range,
// nothing moves and the result is false.
bool TProject::MoveUnit(int index, int target, bool relative)
{
    const int to = relative ? index + target : target;
    if (index < 0 || index >= UnitCount() || to < 0 || to >= UnitCount())
        return false;
    auto unit = std::move(m_units[index]);
    m_units.erase(m_units.begin() + index);
    m_units.insert(m_units.begin() + to, std::move(unit));
    return true;
}

// Sorts on the whole stored name, folder included, ignoring case. The sort is stable, so names
// differing only in case keep their relative order.
void TProject::SortUnits()
{
    std::stable_sort(m_units.begin(), m_units.end(), [](const auto &a, const auto &b) {
        return a->Filename().compare(b->Filename(), Qt::CaseInsensitive) < 0;
    });
}

// The old identity and name are captured before the change, and the identity is read again
// afterwards. The symbol store, if any, gets both pairs even when the identity stays the same.
void TProject::RenameUnitFile(TUnit &unit, const QString &newName)
{
    const int32_t oldId = unit.UniqueID();
    const QString oldName = unit.Filename();
    unit.SetValue(QStringLiteral("Filename"), newName);
    if (m_tagList)
        m_tagList->RenameFile(oldId, oldName, unit.UniqueID(), unit.Filename());
}

// The mark is cleared on every unit, the chosen one included, and then set on just that one, so at
// most one unit is main. The project is saved at once, and Save's result is returned. The mark
// stays even when saving fails.
bool TProject::SetMainUnit(TUnit &unit, QString *error)
{
    for (auto &u : m_units)
        u->SetMain(QString());
    unit.SetMain(QStringLiteral("True"));
    return Save(error);
}

// An empty output path means the root itself, so a root of "/p/" gives "/p/". A relative output
// path is resolved against the root.
QString TProject::OutputFolder() const
{
    const QString root = ExcludeTrailingSeparator(m_root);
    if (m_outPutPath.trimmed().isEmpty())
        return IncludeTrailingSeparator(root);
    return IncludeTrailingSeparator(ResolveAgainstRoot(ExcludeTrailingSeparator(m_outPutPath), root));
}

// Files come in unit order. With display set, folders are stripped, so units in different folders
// can give the same entry.
QStringList TProject::ListFiles(bool display) const
{
    QStringList out;
    for (const auto &u : m_units)
        out << (display ? ExtractFileName(u->Filename()) : u->Filename());
    return out;
}

QStringList TProject::ListFilesByMask(const QString &maskText, bool all,
                                       const std::function<QString(const QString &)> &outputOf) const
{
    // Only two masks work. "*.*", also used for a blank mask, keeps every name. "*" plus an
    // extension keeps names whose lowercased extension equals it. Any other form, such as "a*.c",
    // matches nothing.
    QString mask = maskText.trimmed().toLower();
    if (mask.isEmpty())
        mask = QStringLiteral("*.*");
    // The definition is looked up once, not for each unit.
    IProjectDefinition *definition = m_context.catalog ? m_context.catalog->CurrentDefinition() : nullptr;
    QStringList mainNames;
    QStringList others;
    for (const auto &u : m_units) {
        // Unless all is set, units whose compile value reads false are skipped. A missing value
        // counts as true.
        if (!all && !u->GetBool(QStringLiteral("compile"), true))
            continue;
        const bool isMain = u->GetBool(QStringLiteral("main"), false);
        QStringList chain;
        QString name = u->Filename();
        // A definition whose outputs form a cycle must not loop forever.
        for (int step = 0; !name.isEmpty() && step < 32 && !chain.contains(name); ++step) {
            chain << name;
            // An explicit outputOf takes precedence over the definition. With neither, the chain
            // holds the unit's own file alone.
            name = outputOf ? outputOf(name) : definition ? definition->OutputNameOf(name) : QString();
        }
        for (const QString &n : chain) {
            if (mask != QLatin1String("*.*") && mask != u'*' + ExtractFileExt(n).toLower())
                continue;
            // Prepending reverses the order of main names. A main unit whose chain is m.prg, m.c
            // yields m.c, m.prg, and a later main unit's names come before earlier ones.
            if (isMain)
                mainNames.prepend(n); // each one goes to the top
            else
                others << n;
        }
    }
    // Main names come first, then all the others in unit order.
    return mainNames + others;
}

void TProject::Assign(const TProject &source)
{
    m_outPutName = source.m_outPutName;
    m_targetType = source.m_targetType;
    m_outPutPath = source.m_outPutPath;
    m_root = source.m_root;
    m_compiler = source.m_compiler;
    m_uniqueId = source.m_uniqueId;
    m_fileName = source.m_fileName;
    m_pathCH = source.m_pathCH;
    m_pathObj = source.m_pathObj;
    m_pathLib = source.m_pathLib;
    m_pathToOutput = source.m_pathToOutput;
    m_defines = source.m_defines;
    m_documentRoot = source.m_documentRoot;
    m_makeIncFile = source.m_makeIncFile;
    m_taskPrepare = source.m_taskPrepare;
    m_taskFinalize = source.m_taskFinalize;
    // The old units are unlinked before clear destroys them. Each source unit is then copied
    // through AddUnit, in order, into a new unit linked to this project.
    for (auto &u : m_units)
        u->SetProject(nullptr);
    m_units.clear();
    for (const auto &u : source.m_units)
        AddUnit(u.get());
    // The parameter sets are rebuilt in the source's order.
    m_params.Clear();
    for (int i = 0; i < source.m_params.Count(); ++i)
        m_params.Add(source.m_params.Items(i));
}

// The extension is expected with its dot, as in ".cpp". Only the argument is lowercased, so the
// table is kept in lowercase. Unknown extensions fall into the catch-all group. QT_TRANSLATE_NOOP
// only marks the names for extraction; they are translated when returned.
QString GroupNameOfExtension(const QString &extension)
{
    const QString ext = extension.toLower();
    struct Group { const char *exts; const char *name; };
    static const Group groups[] = {
        {".prg", ""},
        {".obj .o", QT_TRANSLATE_NOOP("Project", "Objetos")},
        {".c", QT_TRANSLATE_NOOP("Project", "Fontes C")},
        {".cpp", QT_TRANSLATE_NOOP("Project", "Fontes C++")},
        {".h .ch", QT_TRANSLATE_NOOP("Project", "Cabeçalhos")},
        {".txt", QT_TRANSLATE_NOOP("Project", "Arquivos de texto")},
        {".htm .html .sarp", QT_TRANSLATE_NOOP("Project", "Páginas Web")},
        {".dbf .dbt", QT_TRANSLATE_NOOP("Project", "Tabelas DBF")},
        {".ntx .cdx .nsx", QT_TRANSLATE_NOOP("Project", "Índices")},
        {".rmk .lnk .bc .mmk", QT_TRANSLATE_NOOP("Project", "Scripts de compilação")},
        {".res", QT_TRANSLATE_NOOP("Project", "Recursos (BIN)")},
        {".rc", QT_TRANSLATE_NOOP("Project", "Recursos")},
        {".lib .a", QT_TRANSLATE_NOOP("Project", "Bibliotecas")},
        {".dll", QT_TRANSLATE_NOOP("Project", "Bibliotecas dinâmicas")},
    };
    // Each group's list is split on spaces, so ".obj .o" yields ".obj" and ".o". ".o" matches it,
    // but "o" or ".o " does not. The first group containing the extension wins.
    for (const Group &g : groups)
        if (QString::fromLatin1(g.exts).split(u' ').contains(ext))
            return *g.name ? QCoreApplication::translate("Project", g.name) : QString();
    return QCoreApplication::translate("Project", "Outros arquivos");
}

} // namespace vorn
