/*
 * Implements the compiler definition: keys and values kept as two parallel lists in file order. A
 * lower-case hash finds keys fast while every key is ASCII, and each change to the keys drops the
 * cached per-extension property steps. ReadDefinition flattens a structured text file into dotted
 * keys and clears the compiled script, which Script recompiles whenever the script file's time
 * changes. Presets are stored as lines and parsed on demand. ParameterLines turns the definition's
 * point-prefixed parameters and a project's values into name=value lines for the script machine.
 */
#include "builder/compilerdefinition.h"

#include "core/datafolders.h"
#include "core/paths.h"
#include "core/structuredtext.h"
#include "core/text.h"
#include "core/userprompt.h"
#include "project/unit.h"
#include "scriptc/scriptcompile.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QFileInfo>

namespace vorn {

namespace {

// Sets an attribute of a property by its name in a definition.
void setPropertyAttribute(TUnitProperty &p, const QString &attribute, const QString &value, bool perFile)
{
    // Attribute names are matched trimmed and in lower case; an unknown attribute changes nothing.
    const QString a = attribute.trimmed().toLower();
    if (a == QLatin1String("name"))
        p.Name = value;
    else if (a == QLatin1String("caption"))
        p.Caption = value;
    else if (a == QLatin1String("select"))
        p.Select = value;
    else if (a == QLatin1String("values"))
        p.Values = value;
    else if (a == QLatin1String("value"))
        p.Value = value;
    else if (a == QLatin1String("hint"))
        p.Hint = value;
    else if (a == QLatin1String("input"))
        p.Input = value;
    else if (a == QLatin1String("readonly"))
        p.ReadOnly = value;
    else if (a == QLatin1String("default")) {
        p.Default = value;
        // A default also fills an empty value; for a per-file property only a non-empty default
        // does so.
        if (p.Value.isEmpty() && (!perFile || !value.isEmpty()))
            p.Value = value;
    }
}

} // namespace

// ---------------------------------------------------------------------------

TCompilerPreset TCompilerPreset::Parse(const QString &line)
{
    // Fields are taken by position: the leading bar plus each key replaced by a bar turn
    // "Version=GCC|PATH=/usr/bin|..." into "GCC|/usr/bin|...", so f[0] is "GCC" and f[1] is
    // "/usr/bin". A field missing from the end reads as empty.
    QString text = u'|' + line;
    text.replace(QStringLiteral("|Version="), QStringLiteral(""), Qt::CaseInsensitive);
    for (const char *key : {"|PATH=", "|INCLUDE=", "|LIB=", "|OBJ=", "|DEFINES=", "|ID=", "|COMPILER="})
        text.replace(QString::fromLatin1(key), QStringLiteral("|"), Qt::CaseInsensitive);
    const QStringList f = text.split(u'|');
    TCompilerPreset p;
    auto field = [&](int i) { return f.value(i); };
    p.Version = field(0);
    p.PATH = field(1);
    p.INCLUDE = field(2);
    p.LIB = field(3);
    p.OBJ = field(4);
    p.DEFINES = field(5);
    p.ID = field(6).trimmed();
    p.COMPILER = field(7).trimmed();
    return p;
}

QString TCompilerPreset::ToLine() const
{
    return QStringLiteral("Version=%1|PATH=%2|INCLUDE=%3|LIB=%4|OBJ=%5|DEFINES=%6|ID=%7|COMPILER=%8")
        .arg(Version, PATH, INCLUDE, LIB, OBJ, DEFINES, ID, COMPILER);
}

// ---------------------------------------------------------------------------

TCompiler::TCompiler() = default;

TCompiler::~TCompiler() = default;


namespace {

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

int TCompiler::indexOfKey(const QString &key) const
{
    const QString k = key.trimmed();
    // Among ASCII keys an ASCII name is found by its lower case; any other
    // name could still equal one in Qt's case folding (the Kelvin sign is a
    // "k"), so it is compared with every key.
    if (m_asciiKeys && isAscii(k))
        return m_keyIndex.value(k.toLower(), -1);
    for (int i = 0; i < m_keys.size(); ++i)
        if (SameText(m_keys.at(i), k))
            return i;
    return -1;
}

void TCompiler::indexKeys()
{
    // Rebuilds the index from scratch; when two keys share a lower case, the later position wins.
    forgetUnitPropertySteps();
    m_keyIndex.clear();
    m_asciiKeys = true;
    for (int i = 0; i < m_keys.size(); ++i) {
        if (!isAscii(m_keys.at(i)))
            m_asciiKeys = false;
        m_keyIndex.insert(m_keys.at(i).toLower(), i);
    }
}

QString TCompiler::GetKey(const QString &name) const
{
    const int i = indexOfKey(name);
    return i < 0 ? QString() : m_values.at(i);
}

QString TCompiler::GetExtensionKey(const QString &ext, const QString &name) const
{
    return GetKey(QStringLiteral("extension") + ext + u'.' + name);
}

void TCompiler::SetKey(const QString &key, const QString &value)
{
    // An existing key keeps its place and written name and only takes the new value. A new key is
    // appended, so file order stays store order, which KeyValueText and readUnitPropertySteps rely
    // on.
    forgetUnitPropertySteps();
    const QString k = key.trimmed();
    const int i = indexOfKey(k);
    if (i >= 0) {
        m_values[i] = value;
    } else {
        m_keys << k;
        m_values << value;
        if (!isAscii(k))
            m_asciiKeys = false;
        m_keyIndex.insert(k.toLower(), int(m_keys.size()) - 1);
    }
}

QString TCompiler::KeyValueText() const
{
    QString out;
    for (int i = 0; i < m_keys.size(); ++i)
        out += m_keys.at(i) + QStringLiteral("= \"") + m_values.at(i) + QStringLiteral("\"\r\n");
    return out;
}

bool TCompiler::ReadDefinition(const QString &fileName, IUserPrompt &prompt)
{
    DecodedText decoded;
    QString error;
    if (!ReadTextFile(fileName, decoded, &error)) {
        prompt.ShowError(error);
        return false;
    }
    // A file that fails leaves the definition as it was.
    const QStringList savedKeys = m_keys, savedValues = m_values;
    // prefix is set only by a "file" attribute and carries over to later elements. An element read
    // before any such attribute gives keys starting with a point, the form FillParameterSet and
    // ParameterLines read.
    QString prefix, subPrefix;
    bool first = true;
    const bool ok = ReadStructuredText(
        prompt, decoded.text,
        [&](int, const QString &, bool) {
            first = true;
            subPrefix.clear();
        },
        [&](int, const QString &element, const QString &attribute, const QString &value) {
            if (element == QLatin1String("compiler")) {
                SetKey(attribute, value);
                return;
            }
            if (element != QLatin1String("extension") && element != QLatin1String("parameters"))
                return;
            const QString attr = attribute.trimmed();
            // Example: extension file=".prg" sets prefix "extension.prg" and the key
            // "extension.prg.file"; later attributes of that element become "extension.prg.output"
            // and the like.
            if (first && attr.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
                prefix = element + value;
                subPrefix.clear();
                SetKey(prefix + QStringLiteral(".file"), value);
                first = false;
            } else if (first) {
                SetKey(prefix + subPrefix + u'.' + attr, value);
                subPrefix = u'.' + attr;
                first = false;
            } else {
                SetKey(prefix + subPrefix + u'.' + attr, value);
            }
        });
    if (!ok) {
        // SetKey has already changed the index, so restoring the lists needs the index rebuilt to
        // match.
        m_keys = savedKeys;
        m_values = savedValues;
        indexKeys();
        return false;
    }
    m_file = QFileInfo(fileName).absoluteFilePath();
    // The next Script call compiles afresh, since the source key may now name another file.
    std::lock_guard lock(m_scriptLock);
    m_script.reset();
    return true;
}

std::vector<TCompilerPreset> TCompiler::ParsedPresets() const
{
    std::lock_guard lock(m_presetLock);
    // The lines are shared with the copy parsed last until someone changes them.
    if (!m_parsedValid || !m_parsedFrom.isSharedWith(m_presets) || m_parsedFrom.size() != m_presets.size()) {
        m_parsed.clear();
        for (const QString &line : m_presets)
            m_parsed.push_back(TCompilerPreset::Parse(line));
        m_parsedFrom = m_presets;
        m_parsedValid = true;
    }
    // Returned by value, so a caller keeps its copy after the lock is released and another thread
    // reparses.
    return m_parsed;
}

int TCompiler::IndexOfPresetID(const QString &id) const
{
    const std::vector<TCompilerPreset> presets = ParsedPresets();
    for (int i = 0; i < int(presets.size()); ++i) {
        const TCompilerPreset &p = presets[size_t(i)];
        // A preset without an ID is never matched.
        if (!p.ID.isEmpty() && SameText(p.ID, id.trimmed()))
            return i;
    }
    return -1;
}

void TCompiler::SelectPreset(int index)
{
    // An index out of range, -1 included, clears the current preset.
    if (index >= 0 && index < m_presets.size()) {
        m_currentPreset = TCompilerPreset::Parse(m_presets.at(index));
        m_currentPresetIndex = index;
    } else {
        m_currentPreset = TCompilerPreset();
        m_currentPresetIndex = -1;
    }
}

QString TCompiler::OutputNameOf(const QString &fileName, const QString &intermediate, const QString &sourceRoot) const
{
    // The lowered extension picks the key extension<ext>.output; no such key means the file has no
    // output.
    QString output = GetExtensionKey(ExtractFileExt(fileName).toLower(), QStringLiteral("output"));
    if (output.isEmpty())
        return QString();
    if (!output.startsWith(u'.'))
        output.prepend(u'.'); // an extension written without its point
    const QString name = ChangeFileExt(fileName, output);
    // Example: "/src/a/b.prg" with output "c" becomes "/src/a/b.c"; with intermediate "/build/obj"
    // and root "/src" it goes below "/build/obj/", keeping its place below the root. Outside the
    // root it becomes "/build/obj/_outside/" plus its full path.
    if (intermediate.isEmpty() || IsBelowFolder(name, intermediate))
        return name; // the output of an earlier step stays where it is
    // A source outside the root keeps its whole path below a folder of its own.
    const QString place = !sourceRoot.isEmpty() && IsBelowFolder(name, sourceRoot)
                              ? RelativeToRoot(name, sourceRoot)
                              : QStringLiteral("_outside/") + NormalizePath(name).remove(QRegularExpression(QStringLiteral("^/+")));
    return IncludeTrailingSeparator(intermediate) + place;
}

TCompiler::UnitPropertySteps TCompiler::readUnitPropertySteps(const QString &ext) const
{
    const QString prefix = QStringLiteral("extension") + ext + u'.';
    const int start = indexOfKey(prefix + QStringLiteral("file"));
    if (start < 0)
        return nullptr;
    static const QStringList reserved = {QStringLiteral("file"), QStringLiteral("output"), QStringLiteral("group"),
                                         QStringLiteral("onbuild")};
    auto steps = std::make_shared<std::vector<UnitPropertyStep>>();
    // The keys of one extension are read from its "file" key up to the first key without the
    // prefix, so they must lie together, as ReadDefinition writes them. "Warnings" gives a caption
    // step and "Warnings.select" an attribute step; reserved names are skipped.
    for (int i = start; i < m_keys.size() && StartsWithText(m_keys.at(i), prefix); ++i) {
        const QString rest = m_keys.at(i).mid(prefix.size());
        const qsizetype dot = rest.indexOf(u'.');
        if (dot >= 0)
            steps->push_back({rest.left(dot), true, rest.mid(dot + 1), m_values.at(i)});
        else if (IndexOfText(reserved, rest) < 0)
            steps->push_back({rest, false, QString(), m_values.at(i)});
    }
    return steps;
}

TCompiler::UnitPropertySteps TCompiler::unitPropertySteps(const QString &ext) const
{
    // Extensions compare as keys do; only ASCII ones are kept by their lower case.
    if (!isAscii(ext))
        return readUnitPropertySteps(ext);
    const QString key = ext.toLower();
    std::lock_guard lock(m_unitStepsLock);
    // A null result is cached too, so an extension the definition lacks is not scanned again.
    auto it = m_unitSteps.constFind(key);
    if (it == m_unitSteps.cend())
        it = m_unitSteps.insert(key, readUnitPropertySteps(ext));
    return *it;
}

void TCompiler::forgetUnitPropertySteps()
{
    std::lock_guard lock(m_unitStepsLock);
    m_unitSteps.clear();
}

void TCompiler::AddUnitProperties(TUnit &unit) const
{
    const UnitPropertySteps steps = unitPropertySteps(ExtractFileExt(unit.Filename()));
    if (!steps)
        return;
    // Every unit whose extension is defined gets a Group property.
    if (!unit.FindProperty(QStringLiteral("Group"))) {
        TUnitProperty group;
        group.Name = QStringLiteral("Group");
        unit.AddProperty(&group);
    }
    for (const UnitPropertyStep &step : *steps) {
        // Steps run in store order, and an attribute step only touches a property that already
        // exists, so the caption step that creates it must come first.
        if (step.isAttribute) {
            if (TUnitProperty *p = unit.FindProperty(step.property))
                setPropertyAttribute(*p, step.attribute, step.value, true);
            continue;
        }
        TUnitProperty *p = unit.FindProperty(step.property);
        if (!p) {
            TUnitProperty fresh;
            fresh.Name = step.property;
            p = unit.PropertyAt(unit.AddProperty(&fresh));
        }
        p->Caption = step.value;
    }
}

void TCompiler::FillParameterSet(TCompilerParam &set) const
{
    for (int i = 0; i < m_keys.size(); ++i) {
        // Only point-prefixed keys are parameters: ".Warnings" creates or captions the property,
        // ".Warnings.default" sets an attribute with perFile false.
        if (!m_keys.at(i).startsWith(u'.'))
            continue;
        const QString rest = m_keys.at(i).mid(1);
        const qsizetype dot = rest.indexOf(u'.');
        if (dot >= 0) {
            if (TUnitProperty *p = set.FindProperty(rest.left(dot)))
                setPropertyAttribute(*p, rest.mid(dot + 1), m_values.at(i), false);
            continue;
        }
        TUnitProperty *p = set.FindProperty(rest);
        if (!p) {
            TUnitProperty fresh;
            fresh.Name = rest;
            p = set.PropertyAt(set.AddProperty(&fresh));
        }
        p->Caption = m_values.at(i);
    }
}

QString TCompiler::ChoiceValue(const QString &valueIn, const QString &defaultValue, const QString &selectIn,
                               const QString &values, bool emptyChoice)
{
    QString value = valueIn;
    // Example: select "on , off" becomes "on,off", and the two passes strip up to two spaces on
    // each side of a comma. With values "-w3,-w0", the value "off" gives "-w0". A value that is
    // not a choice is cleared and takes the default. A select starting with '#' skips mapping.
    if (!selectIn.isEmpty() && !selectIn.startsWith(u'#')) {
        QString select = selectIn;
        for (int pass = 0; pass < 2; ++pass)
            select.replace(QStringLiteral(" ,"), QStringLiteral(",")).replace(QStringLiteral(", "), QStringLiteral(","));
        const QStringList choices = select.split(u',');
        const int n = IndexOfText(choices, value.trimmed());
        if (n < 0) {
            value.clear();
        } else {
            const QStringList items = values.isEmpty() ? QStringList() : values.split(u',');
            if (n < items.size())
                value = items.at(n);
            else if (emptyChoice && !items.isEmpty())
                value.clear();
        }
    }
    if (value.isEmpty() && !defaultValue.isEmpty())
        value = defaultValue;
    return value;
}

QStringList TCompiler::ParameterLines(const TCompilerParam *set) const
{
    QStringList lines;
    auto line = [](const QString &name, const QString &value) { return value.isEmpty() ? name : name + u'=' + value; };
    // The definition's parameters, in sorted order, with their defaults.
    QStringList keys = m_keys;
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &key : keys) {
        // Only one-level keys such as ".Warnings" count; ".Warnings.select" and a lone "." are
        // skipped. An empty value gives a bare name line.
        if (!key.startsWith(u'.') || key.indexOf(u'.', 1) >= 0 || key.size() < 2)
            continue;
        const QString p = key.mid(1);
        const QString v = ChoiceValue(GetKey(u'.' + p + QStringLiteral(".default")), QString(),
                                      GetKey(u'.' + p + QStringLiteral(".select")),
                                      GetKey(u'.' + p + QStringLiteral(".values")), true);
        lines << line(p, v);
    }
    // The project's values for them.
    if (set) {
        for (int i = 0; i < set->PropertyCount(); ++i) {
            const TUnitProperty *prop = set->PropertyAt(i);
            // Names that identify the set itself are not passed as parameters.
            if (IndexOfText({QStringLiteral("filename"), QStringLiteral("name"), QStringLiteral("presetsname")},
                            prop->Name) >= 0)
                continue;
            const QString v = ChoiceValue(prop->Value, prop->Default, GetKey(u'.' + prop->Name + QStringLiteral(".select")),
                                          GetKey(u'.' + prop->Name + QStringLiteral(".values")), false);
            lines << line(prop->Name, v);
        }
    }
    return lines;
}

void TCompiler::PassParameters(const TCompilerParam *set, THarbourVM &machine) const
{
    machine.SetMemvarsFromList(ParameterLines(set));
}

QString TCompiler::ScriptFileName() const
{
    const QString source = GetKey(QStringLiteral("source"));
    if (source.isEmpty())
        return QString();
    // Scripts live beside their definition (the data folder's scripts).
    const QString folder = m_file.isEmpty() ? DataFolder() + QStringLiteral("/scripts") : ExtractFileDir(m_file);
    // The source is first looked up ignoring case in that folder, then resolved against it when
    // not found.
    const QString found = FindFileIgnoringCase(folder, FromStoredName(source));
    return found.isEmpty() ? ResolveAgainstRoot(source, folder) : found;
}

bool TCompiler::ScriptLoaded() const
{
    std::lock_guard lock(m_scriptLock);
    return m_script != nullptr;
}

TCompiledScriptPtr TCompiler::Script(IUserPrompt &prompt, IMessageSink &sink, const QStringList &hostFunctions)
{
    // The whole call holds the lock, so builds asking at once compile the script once and share
    // it.
    std::lock_guard lock(m_scriptLock);
    const QString script = ScriptFileName();
    // Any change of the file (newer or older) means another script.
    if (m_script && QFileInfo(script).lastModified() == m_scriptAge)
        return m_script;
    // Each failure below leaves no script, so the next call tries again.
    m_script.reset();
    const QString name = Name();
    if (GetKey(QStringLiteral("source")).trimmed().isEmpty()) {
        prompt.ShowError(
            QCoreApplication::translate("CompilerDefinition", "O script de compilação \"%1\" está com problemas, pois não possui nenhum arquivo anexado à "
                           "ele com as devidas funções para processamento e por isto não é válido para compilar e/ou "
                           "linkar este projeto! Verifique o script XML e os arquivos anexos à ele para corrigir o "
                           "problema.")
                .arg(name));
        return nullptr;
    }
    if (!QFileInfo(script).isFile()) {
        prompt.ShowError(
            QCoreApplication::translate("CompilerDefinition", "O script de compilação \"%1\" está vinculado ao arquivo \"%2\" que não foi encontrado no "
                           "sistema.")
                .arg(name, script));
        return nullptr;
    }
    TCompiledScriptPtr compiled;
    const QByteArray text = CompileScriptFile(script, {}, sink, hostFunctions, &compiled);
    if (text.isEmpty() || !compiled) {
        prompt.ShowError(
            QCoreApplication::translate("CompilerDefinition", "O script de compilação \"%1\" está com problemas, consulte o PAINEL de mensagens na parte "
                           "inferior da janela principal para obter detalhes sobre o ocorrido.")
                .arg(name));
        return nullptr;
    }
    m_scriptAge = QFileInfo(script).lastModified();
    m_script = compiled;
    return m_script;
}

void TCompiler::Assign(const TCompiler &source)
{
    m_keys = source.m_keys;
    m_values = source.m_values;
    // The index is copied along with its keys, so no rebuild is needed. Assigning m_presets lets
    // ParsedPresets detect the new list and reparse.
    m_keyIndex = source.m_keyIndex;
    m_asciiKeys = source.m_asciiKeys;
    forgetUnitPropertySteps();
    m_presets = source.m_presets;
    m_file = source.m_file;
    std::lock_guard lock(m_scriptLock);
    m_script.reset();
}

QString PresetDisplayName(const QString &version)
{
    // The names of the shipped presets (data/scripts/Presets.xIni).
    static const char *const shipped[] = {
        QT_TRANSLATE_NOOP("Presets", "GCC (sistema)"),
        QT_TRANSLATE_NOOP("Presets", "Harbour 3 (sistema)"),
        QT_TRANSLATE_NOOP("Presets", "xHarbour 1.2 (sistema)"),
        QT_TRANSLATE_NOOP("Presets", "Harbour hbmk2 (sistema)"),
        QT_TRANSLATE_NOOP("Presets", "Harbour 3 para Windows (MinGW-w64)"),
    };
    for (const char *name : shipped)
        if (version == QLatin1String(name))
            return QCoreApplication::translate("Presets", name);
    return version;
}

QString TargetPlatformOf(const TCompiler &definition)
{
    // Trimmed and lowered, so "Win" and " win " both give "win".
    return definition.GetKey(QStringLiteral("target")).trimmed().toLower();
}

} // namespace vorn
