/*
 * Holds a project entry's settings in two places: fields reached by name through a table of get
 * and set functions, and a list of TUnitProperty entries. GetValue looks in the table first and
 * then in the entries. SetValue writes Main, Name and PresetsName only to their fields, and any
 * other name to an entry and then to the field if the table has one. The IPropertySource methods
 * read the entries by index. TCompilerParam adds an ID field and option-style output, and
 * TCompilerParamsList owns a list of them.
 */
#include "project/unit.h"

#include "core/error.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/truth.h"
#include "project/project.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace vorn {

namespace {

bool isName(const QString &a, const char *b) { return SameText(a, QLatin1StringView(b)); }

// The result lies in -2147483646..-1, never zero or positive.
int32_t randomIdentity()
{
    // Any value that is unlikely to repeat within a run will do.
    return -static_cast<int32_t>(QRandomGenerator::global()->bounded(1, 0x7FFFFFFF));
}

// Select lists: commas read as ';', items may be quoted with '"'.
QStringList selectItems(const QString &select)
{
    // Unlike TInspector::ChoiceItems, a comma inside quotes still splits, only one surrounding
    // pair of quotes is removed, and order and empty items are kept. Example: `a, "b";c` gives a,
    // b and c.
    QStringList items;
    for (QString item : QString(select).replace(u',', u';').split(u';')) {
        item = item.trimmed();
        if (item.size() >= 2 && item.startsWith(u'"') && item.endsWith(u'"'))
            item = item.mid(1, item.size() - 2);
        items << item;
    }
    return items;
}

} // namespace

TUnit::TUnit() : TUnit(true) {}

TUnit::TUnit(bool withFilenameEntry)
{
    // A file's identity comes from its name (SetFilename); a set of
    // settings has a made-up one.
    if (!withFilenameEntry)
        m_uniqueId = randomIdentity();
    // Name is a published field, so it gets no entry. filename does get an entry, the new unit's
    // only one, and also goes through SetFilename, which sets the identity.
    SetValue(QStringLiteral("name"), QString());
    if (withFilenameEntry)
        SetValue(QStringLiteral("filename"), QString());
}

TUnit::~TUnit() = default;

const std::vector<TUnit::Published> &TUnit::UnitTable()
{
    // Built once and shared; Filename and Main go through their setters, so the identity follows
    // the name and Main is normalised.
    static const std::vector<Published> table = {
        {"Name", [](const TUnit &u) { return u.m_name; }, [](TUnit &u, const QString &v) { u.m_name = v; }},
        {"PresetsName", [](const TUnit &u) { return u.m_presetsName; },
         [](TUnit &u, const QString &v) { u.m_presetsName = v; }},
        {"Filename", [](const TUnit &u) { return u.m_filename; }, [](TUnit &u, const QString &v) { u.SetFilename(v); }},
        {"FullPath", [](const TUnit &u) { return u.m_fullPath; }, [](TUnit &u, const QString &v) { u.m_fullPath = v; }},
        {"Group", [](const TUnit &u) { return u.m_group; }, [](TUnit &u, const QString &v) { u.m_group = v; }},
        {"OnBuild", [](const TUnit &u) { return u.m_onBuild; }, [](TUnit &u, const QString &v) { u.m_onBuild = v; }},
        {"Output", [](const TUnit &u) { return u.m_output; }, [](TUnit &u, const QString &v) { u.m_output = v; }},
        {"UniqueID", [](const TUnit &u) { return QString::number(u.m_uniqueId); },
         [](TUnit &u, const QString &v) {
             // A non-numeric UniqueID is ignored and the old identity is kept.
             bool ok = false;
             const int id = v.trimmed().toInt(&ok);
             if (ok)
                 u.m_uniqueId = id;
         }},
        {"Main", [](const TUnit &u) { return u.m_main; }, [](TUnit &u, const QString &v) { u.SetMain(v); }},
    };
    return table;
}

// Virtual so TCompilerParam can return a longer table; every lookup by name goes through it.
const std::vector<TUnit::Published> &TUnit::PublishedTable() const { return UnitTable(); }

const TUnit::Published *TUnit::FindPublished(const QString &name) const
{
    // Names compare without regard to case; the first match wins.
    for (const Published &p : PublishedTable())
        if (isName(name, p.name))
            return &p;
    return nullptr;
}

QStringList TUnit::GetPropertyNames() const
{
    // The attributes Serialize writes first, in this order.
    return {QStringLiteral("FileName"), QStringLiteral("Main"), QStringLiteral("Name"), QStringLiteral("PresetsName")};
}

void TUnit::SetFilename(const QString &v)
{
    m_filename = v;
    // Every change of the file name recomputes the identity.
    m_uniqueId = FileIdOf(v);
}

void TUnit::SetMain(const QString &v)
{
    const QString lower = v.toLower();
    // Only a text TextToBool reads as true is kept, lower-cased; anything else becomes empty,
    // which Serialize then leaves out.
    m_main = TextToBool(lower, false) ? lower : QString();
}

QString TUnit::GetValue(const QString &name) const
{
    const QString n = name.trimmed();
    QString value;
    // A published field takes precedence over an entry of the same name.
    if (const Published *p = FindPublished(n))
        value = p->get(*this);
    else if (const TUnitProperty *prop = FindProperty(n))
        value = prop->Value;
    if (Serializing() && isName(n, "filename") && m_project) {
        // Files below the root are written relative to it, with '/'.
        const QString root = m_project->Root();
        // A value IsBelowFolder rejects is written unchanged.
        if (IsBelowFolder(value, root))
            value = ToStoredName(RelativeToRoot(value, root));
    }
    return value;
}

int TUnit::IndexOfProperty(const QString &name) const
{
    const QString n = name.trimmed();
    // The name is trimmed and compared without regard to case; the first of any duplicates is
    // returned.
    for (size_t i = 0; i < m_properties.size(); ++i)
        if (SameText(m_properties[i]->Name, n))
            return static_cast<int>(i);
    return -1;
}

int TUnit::AddProperty(const TUnitProperty *source)
{
    // A null source appends a blank entry; otherwise an entry of the same name is overwritten, so
    // this path never adds a second entry with one name.
    if (!source) {
        m_properties.push_back(std::make_unique<TUnitProperty>());
        return PropertyCount() - 1;
    }
    int index = IndexOfProperty(source->Name);
    if (index < 0) {
        m_properties.push_back(std::make_unique<TUnitProperty>());
        index = PropertyCount() - 1;
    }
    m_properties[index]->CopyFrom(*source);
    return index;
}

TUnitProperty *TUnit::FindProperty(const QString &name) const { return PropertyAt(IndexOfProperty(name)); }

TUnitProperty *TUnit::PropertyAt(int index) const
{
    if (index < 0 || index >= PropertyCount())
        return nullptr;
    return m_properties[index].get();
}

void TUnit::DeleteProperty(int index)
{
    if (index >= 0 && index < PropertyCount())
        m_properties.erase(m_properties.begin() + index);
}

void TUnit::ClearProperties()
{
    // Deleting from the end keeps each remaining index valid.
    for (int i = PropertyCount() - 1; i >= 0; --i)
        DeleteProperty(i);
}

void TUnit::SetValue(const QString &name, const QString &value)
{
    const QString n = name.trimmed();
    const Published *published = FindPublished(n);
    // These three never gain an entry here; they live only in their fields.
    if (published && (isName(n, "main") || isName(n, "name") || isName(n, "presetsname"))) {
        published->set(*this, value);
        return;
    }
    TUnitProperty *prop = FindProperty(n);
    if (!prop) {
        // Not there (just looked): a new entry of that name at the end.
        m_properties.push_back(std::make_unique<TUnitProperty>());
        prop = m_properties.back().get();
        prop->Name = n;
    }
    QString stored = value;
    // Without a project the file name is stored as given.
    if (isName(n, "filename") && m_project)
        stored = ResolveAgainstRoot(value, m_project->Root());
    prop->Value = stored;
    // The published file name takes the resolved value too, so the entry,
    // the name and the identity always agree.
    if (published)
        published->set(*this, isName(n, "filename") ? stored : value);
}

// Every listed field is copied; the project link is not.
void TUnit::Assign(const TUnit &source)
{
    m_group = source.m_group;
    m_filename = source.m_filename;
    m_fullPath = source.m_fullPath;
    m_onBuild = source.m_onBuild;
    m_output = source.m_output;
    m_main = source.m_main;
    m_uniqueId = source.m_uniqueId;
    m_presetsName = source.m_presetsName;
    m_tick = source.m_tick;
    m_name = source.m_name;
    // The unit's own entries are dropped first, so the result holds exactly the source's entries.
    ClearProperties();
    // Every entry is copied, also those that hold their default value.
    for (const auto &p : source.m_properties)
        AddProperty(p.get());
}

void TUnit::SetValueCompleted(const QString &name, const QString &value)
{
    QString v = value;
    // Completion applies only to entries with a Select list. An exact, case-sensitive match is
    // kept; otherwise the first item starting with the value in any case is taken, and with none
    // the value is set as typed. Example: Select "Debug,Release" and "rel" stores "Release".
    if (const TUnitProperty *prop = FindProperty(name); prop && !prop->Select.isEmpty()) {
        const QStringList items = selectItems(prop->Select);
        if (!items.contains(v)) {
            for (const QString &item : items) {
                if (item.startsWith(v, Qt::CaseInsensitive)) {
                    v = item;
                    break;
                }
            }
        }
    }
    SetValue(name, v);
}

void *TUnit::GetObjectValue(int) const { throw VornError(QCoreApplication::translate("Unit", "Não implementado!")); }
void TUnit::SetObjectValue(int, void *) { throw VornError(QCoreApplication::translate("Unit", "Não implementado!")); }

int TUnit::EditorKind(int index) const
{
    const TUnitProperty *p = PropertyAt(index);
    // Out-of-range indexes and entries without Select edit as text; the markers match without
    // regard to case, and any other Select is a choice list.
    if (!p || p->Select.isEmpty())
        return ekText;
    if (isName(p->Select, "#filename"))
        return ekFileName;
    if (isName(p->Select, "#calendar"))
        return ekCalendar;
    return ekChoice;
}

QString TUnit::Hint(int index) const
{
    const TUnitProperty *p = PropertyAt(index);
    return p ? p->Hint : QString();
}

QString TUnit::Choices(int index) const
{
    const TUnitProperty *p = PropertyAt(index);
    return p ? p->Select : QString();
}

QString TUnit::Caption(int index) const
{
    const TUnitProperty *p = PropertyAt(index);
    return p ? p->Caption : QString();
}

bool TUnit::IsReadOnly(int index) const
{
    const TUnitProperty *p = PropertyAt(index);
    if (!p)
        return false;
    // An entry named filename, name or presetsname is read-only whatever its ReadOnly says.
    return isName(p->ReadOnly, "true") || isName(p->Name, "filename") || isName(p->Name, "name") ||
           isName(p->Name, "presetsname");
}

// Example: "NOME DO ARQUIVO" becomes "Nome do Arquivo ". A word, taken with its trailing blank,
// that appears anywhere in lowerWords is lower-cased whole; any other keeps its first character
// and lowers the rest. The result ends with a blank.
QString PropertyDisplayName(const QString &name)
{
    // untranslated: the words a name in capitals keeps in lower case
    static const QString lowerWords = QStringLiteral("DA - DAS -DE -DO -DOS ");
    QString text = name;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    // The added blank ends every word, so indexOf always finds one and the loop stops after the
    // last word.
    text += u' ';
    QString out;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype blank = text.indexOf(u' ', start);
        const QString word = text.mid(start, blank - start + 1); // with its blank
        if (lowerWords.contains(word))
            out += word.toLower();
        else
            out += word.left(1) + word.mid(1).toLower();
        start = blank + 1;
    }
    return out;
}

QString TUnit::PropertyName(int index) const
{
    const TUnitProperty *p = PropertyAt(index);
    // The raw name, as GetValue takes it; DisplayName is the formatted one.
    return p ? p->Name : QString();
}

QString TUnit::DisplayName(int index) const
{
    const TUnitProperty *p = PropertyAt(index);
    return p ? PropertyDisplayName(p->Name) : QString();
}

// ---------------------------------------------------------------------------

TCompilerParam::TCompilerParam() : TUnit(false)
{
    // Serialize writes this set's first attribute in the opening tag and the rest as option lines.
    m_optionStyle = true;
}

// Main and PresetsName follow as option lines when not blank.
QStringList TCompilerParam::GetPropertyNames() const
{
    // Name first: it opens the set when the file is read back.
    return {QStringLiteral("Name"), QStringLiteral("Main"), QStringLiteral("PresetsName")};
}

const std::vector<TUnit::Published> &TCompilerParam::PublishedTable() const
{
    // A copy of the unit table with ID appended, built once; the casts rely on this table being
    // used for TCompilerParam objects.
    static const std::vector<Published> table = [] {
        std::vector<Published> t = UnitTable();
        t.push_back({"ID", [](const TUnit &u) { return static_cast<const TCompilerParam &>(u).m_id; },
                     [](TUnit &u, const QString &v) { static_cast<TCompilerParam &>(u).m_id = v; }});
        return t;
    }();
    return table;
}

void TCompilerParam::Assign(const TUnit &source)
{
    TUnit::Assign(source);
    // ID is copied only from another TCompilerParam.
    if (auto *param = dynamic_cast<const TCompilerParam *>(&source))
        m_id = param->m_id;
}

int TCompilerParamsList::Add(const TCompilerParam *source)
{
    auto param = std::make_unique<TCompilerParam>();
    // A new set starts with no presets name; a source then overwrites it through Assign.
    param->SetPresetsName(QString());
    if (source)
        param->Assign(*source);
    m_items.push_back(std::move(param));
    return Count() - 1;
}

void TCompilerParamsList::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

TCompilerParam *TCompilerParamsList::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[index].get();
}

int TCompilerParamsList::IndexOfName(const QString &name) const
{
    // Both sides go through ExtractFileName and are compared exactly; the first match wins.
    const QString wanted = ExtractFileName(name);
    for (int i = 0; i < Count(); ++i)
        if (ExtractFileName(m_items[i]->Name()) == wanted)
            return i;
    return -1;
}

int TCompilerParamsList::IndexOfPreset(const QString &id) const
{
    // Both sides are wrapped in commas so only whole items match. Example: id "rel" against
    // "debug,release" looks for ",rel," in ",debug,release," and fails, while "release" matches. A
    // blank after a comma in the list prevents a match.
    const QString wanted = u',' + id + u',';
    for (int i = 0; i < Count(); ++i)
        if (QString(u',' + m_items[i]->PresetsName() + u',').contains(wanted))
            return i;
    return -1;
}

} // namespace vorn
