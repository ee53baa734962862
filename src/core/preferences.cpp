/*
 * Converts editor colours and font styles to and from their stored text, builds the default colour
 * items, and maps each stored [Preferences] key onto a member of TVornPreferences through the
 * kFields table. StoredNames, StoredValue and SetStoredValue all walk that table, so its order is
 * the order the keys are written in, and an entry there is enough to store a member.
 * LoadPreferences resets to the defaults before reading, so a missing or unreadable key keeps its
 * default. It then reads the colour sections and the [Run], [Problems] and [Editor] flags, and
 * SavePreferences writes the same keys back.
 */
#include "core/preferences.h"

#include "core/colornames.h"

#include "core/privateprofile.h"

#include <variant>

namespace vorn {

namespace {

// Two uppercase hex digits of the low byte only, so callers shift the byte they want down first:
// hex2(0x1234AB) gives "AB".
QString hex2(uint32_t v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

} // namespace

// Tries the forms in a fixed order and stops at the first match: the none words and the default
// words (in any case), then a standard colour name, then a system colour name, then the hex form.
// out is assigned only on success, so the caller's value survives a false return.
bool TVornColor::FromText(const QString &textIn, TVornColor &out)
{
    const QString text = textIn.trimmed();
    if (text.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        out = None();
        return true;
    }
    if (text.compare(QLatin1String("clDefault"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0) {
        out = Default();
        return true;
    }
    if (const std::optional<uint32_t> named = StandardColorRgb(text)) {
        out = Rgb(*named);
        return true;
    }
    if (const char *name = SystemColorName(text)) {
        out = System(name);
        return true;
    }
    // $00BBGGRR; a high byte other than 0 names no plain colour.
    if (const std::optional<uint32_t> bgr = BgrTextRgb(text)) {
        out = Rgb(*bgr);
        return true;
    }
    return false;
}

// None, Default and System give their words back. A plain value gives the name of the first
// standard colour with exactly that value, and otherwise the hex form.
QString TVornColor::ToText() const
{
    switch (kind) {
    case Kind::None: return QStringLiteral("clNone");
    case Kind::Default: return QStringLiteral("clDefault");
    case Kind::System: return system;
    case Kind::Rgb: break;
    }
    for (const TColorName &c : StandardColors())
        if (c.rgb == rgb)
            return QString::fromLatin1(c.name);
    // The bytes go out lowest first, so 0x123456 gives "$00563412" when no standard colour matches
    // it.
    return QStringLiteral("$00") + hex2(rgb) + hex2(rgb >> 8) + hex2(rgb >> 16);
}

// There is a letter only for each bit that is set, so no style gives an empty string and bold with
// underline gives "BU".
QString TVornColorItem::FontStyleText() const
{
    QString text;
    if (FontStyle & fsBold)
        text += u'B';
    if (FontStyle & fsItalic)
        text += u'I';
    if (FontStyle & fsUnderline)
        text += u'U';
    return text;
}

// Each letter is looked for anywhere and in any case, and other characters are ignored: "ub" gives
// bold and underline, while "" or "x" gives 0.
unsigned TVornColorItem::FontStyleFromText(const QString &text)
{
    unsigned style = 0;
    const QString upper = text.toUpper();
    if (upper.contains(u'B'))
        style |= fsBold;
    if (upper.contains(u'I'))
        style |= fsItalic;
    if (upper.contains(u'U'))
        style |= fsUnderline;
    return style;
}

// Row i fills Items[i] and operator[] indexes by TVornColorKey, so the rows must stay in the
// enum's order. QT_TRANSLATE_NOOP only marks the text, so the untranslated UTF-8 text is what gets
// stored.
TVornColorPrefs::TVornColorPrefs()
{
    using C = TVornColor;
    const struct
    {
        const char *key;
        const char *text;
        C fore;
        C back;
        bool style;
    } defaults[kColorItemCount] = {
        {"WhiteSpace", QT_TRANSLATE_NOOP("TVornColorPrefs", "Espaço em branco"), C::System("clWindowText"), C::System("clWindow"), true},
        {"Comment", QT_TRANSLATE_NOOP("TVornColorPrefs", "Comentários"), C::Rgb(0x008080), C::None(), true},
        {"ReservedWords", QT_TRANSLATE_NOOP("TVornColorPrefs", "Palavras Resevadas"), C::Rgb(0x800000), C::None(), true},
        {"Identifier", QT_TRANSLATE_NOOP("TVornColorPrefs", "Identificador"), C::Rgb(0x000000), C::None(), true},
        {"Symbol", QT_TRANSLATE_NOOP("TVornColorPrefs", "Símbolo"), C::None(), C::None(), true},
        {"Strings", QT_TRANSLATE_NOOP("TVornColorPrefs", "String"), C::Rgb(0x0000FF), C::None(), true},
        {"Numbers", QT_TRANSLATE_NOOP("TVornColorPrefs", "Números"), C::Rgb(0xFF0000), C::None(), true},
        {"Constants", QT_TRANSLATE_NOOP("TVornColorPrefs", "Constantes"), C::Rgb(0x800080), C::None(), true},
        {"Functions", QT_TRANSLATE_NOOP("TVornColorPrefs", "Funções/Procedures"), C::Rgb(0x808000), C::None(), true},
        {"CurrentLine", QT_TRANSLATE_NOOP("TVornColorPrefs", "Linha atual destacada"), C::Default(), C::None(), false},
        {"ErrorLine", QT_TRANSLATE_NOOP("TVornColorPrefs", "Linha com erro"), C::Rgb(0xFFFFFF), C::Rgb(0x800000), false},
        {"HighlightBraces", QT_TRANSLATE_NOOP("TVornColorPrefs", "Braços destacados"), C::Rgb(0x000000), C::Rgb(0x00FFFF), false},
        {"SelectedText", QT_TRANSLATE_NOOP("TVornColorPrefs", "Texto selecionado"), C::System("clHighlightText"), C::System("clHighlight"), false},
        {"Gutter", QT_TRANSLATE_NOOP("TVornColorPrefs", "Margem esquerda"), C::System("clBtnFace"), C::System("cl3DLight"), true},
        {"LineNumber", QT_TRANSLATE_NOOP("TVornColorPrefs", "Número da linha"), C::System("clWindowText"), C::Default(), false},
    };
    // The last column becomes NeedStyle. Every item starts with FontStyle 0, which LoadPreferences
    // may replace.
    for (int i = 0; i < kColorItemCount; ++i)
        Items[size_t(i)] = {QString::fromLatin1(defaults[i].key), QString::fromUtf8(defaults[i].text), defaults[i].fore,
                            defaults[i].back, 0, defaults[i].style};
}

// --- Stored form --------------------------------------------------------------------

namespace {

using P = TVornPreferences;
// One stored key: its name in the file, the member it maps to, and, for int members, the smallest
// value SetStoredValue accepts. The minimum is 0 when not given, so negatives are refused.
struct Field
{
    const char *name;
    std::variant<QString P::*, bool P::*, int P::*> member;
    int minimum = 0; // numbers below it do not convert
};

// fieldOf returns the first entry whose name matches without regard to case, so a later entry
// differing only in case would never be reached.
const Field kFields[] = {
    {"ProjectPath", &P::ProjectPath},         {"Organization", &P::Organization},
    {"ShowProgress", &P::ShowProgress},
    {"MinimizeOnRun", &P::MinimizeOnRun},     {"CreateBackup", &P::CreateBackup},
    {"CreateMaxBackup", &P::CreateMaxBackup, 0}, {"TextFont", &P::TextFont},
    {"TextSize", &P::TextSize, 1},            {"LeftMargin", &P::LeftMargin},
    {"RightMargin", &P::RightMargin},         {"RightMarginSize", &P::RightMarginSize, 1},
    {"ShowLineNumbers", &P::ShowLineNumbers}, {"ZeroLineNumbers", &P::ZeroLineNumbers},
    {"ShowRuler", &P::ShowRuler},
    {"HighlightBraces", &P::HighlightBraces}, {"TabSize", &P::TabSize, 1},
    {"BlockSize", &P::BlockSize, 1},          {"SmartHome", &P::SmartHome},
    {"SmartTab", &P::SmartTab},               {"SmartEnd", &P::SmartEnd},
    {"AutoCompletion", &P::AutoCompletion},   {"AutoCompletionChars", &P::AutoCompletionChars, 1},
    {"SaveCursorPos", &P::SaveCursorPos},     {"SaveBookmark", &P::SaveBookmark},
    {"TrimLines", &P::TrimLines},             {"TabToSpaces", &P::TabToSpaces},
    {"FindFromBeginDoc", &P::FindFromBeginDoc}, {"ForceDOSOem", &P::ForceDOSOem}, {"FormatOnSave", &P::FormatOnSave},
    {"DateFormat", &P::DateFormat},           {"TimeFormat", &P::TimeFormat},
    {"Jobs", &P::Jobs, 0},                   {"Launcher", &P::Launcher},
    {"Language", &P::Language},              {"KeyScheme", &P::KeyScheme},
};

// A linear, case-insensitive search; it gives null for a name not in the table.
const Field *fieldOf(const QString &name)
{
    for (const Field &f : kFields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace

QStringList TVornPreferences::StoredNames() const
{
    QStringList names;
    for (const Field &f : kFields)
        names << QString::fromLatin1(f.name);
    return names;
}

// An unknown name gives an empty string. Flags are written as "True" or "False", which
// SetStoredValue reads back in any case, and numbers are written in decimal.
QString TVornPreferences::StoredValue(const QString &name) const
{
    const Field *f = fieldOf(name);
    if (!f)
        return QString();
    if (const auto *text = std::get_if<QString P::*>(&f->member))
        return this->**text;
    if (const auto *flag = std::get_if<bool P::*>(&f->member))
        return this->**flag ? QStringLiteral("True") : QStringLiteral("False");
    return QString::number(this->*std::get<int P::*>(f->member));
}

// The text is trimmed first. String members take any text, including an empty one. Flags take true
// or false in any case, or 1 or 0, and nothing else. Numbers must parse as an int, so "3x" is
// refused while " 4 " sets 4. On false the member keeps its value.
bool TVornPreferences::SetStoredValue(const QString &name, const QString &textIn)
{
    const Field *f = fieldOf(name);
    const QString text = textIn.trimmed();
    if (!f)
        return false;
    if (const auto *member = std::get_if<QString P::*>(&f->member)) {
        this->**member = text;
        return true;
    }
    if (const auto *flag = std::get_if<bool P::*>(&f->member)) {
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            this->**flag = true;
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            this->**flag = false;
        else
            return false;
        return true;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    // A size of 0 or a negative count is no value: the default stays.
    if (!ok || value < f->minimum)
        return false;
    this->*std::get<int P::*>(f->member) = value;
    return true;
}

// Built on the first call and shared by every caller afterwards; the language guarantees the
// construction runs once even if first calls race.
TVornPreferences &Preferences()
{
    static TVornPreferences preferences;
    return preferences;
}

void LoadPreferences(const PrivateProfile &settings, TVornPreferences &p)
{
    // Starting from a fresh object means any key that is missing, blank or refused leaves the
    // constructor's default, not whatever p held before.
    p = TVornPreferences();
    const QString section = QStringLiteral("Preferences");
    for (const QString &name : p.StoredNames()) {
        const QString value = settings.ReadString(section, name);
        // Blank values are skipped rather than passed on, so a cleared key loads as the member's
        // default. The result of SetStoredValue is ignored.
        if (!value.trimmed().isEmpty())
            p.SetStoredValue(name, value);
    }
    // ShowProgress is forced off, whatever the file holds.
    p.ShowProgress = false;
    if (p.TextFont.trimmed().isEmpty())
        p.TextFont = QStringLiteral("Courier New");
    for (TVornColorItem &item : p.Colors.Items) {
        const QString s = QStringLiteral("Preferences.") + item.Key;
        TVornColor color;
        // Only a text that FromText accepts replaces the item's default colour. color is reused
        // without reset, which is fine because FromText writes it only when it returns true.
        if (TVornColor::FromText(settings.ReadString(s, QStringLiteral("ForeColor")), color))
            item.ForeColor = color;
        if (TVornColor::FromText(settings.ReadString(s, QStringLiteral("BackColor")), color))
            item.BackColor = color;
        // FontStyle is tested for presence instead: a key that is present but empty clears the
        // style to 0, while a missing key keeps the default.
        if (settings.ValueExists(s, QStringLiteral("FontStyle")))
            item.FontStyle = TVornColorItem::FontStyleFromText(settings.ReadString(s, QStringLiteral("FontStyle")));
    }
    // WriteBool stores these flags as 1 or 0. ReadBool falls back to true when the key is missing
    // or is not an integer.
    p.RunInTerminal = settings.ReadBool(QStringLiteral("Run"), QStringLiteral("RunInTerminal"), true);
    p.TerminalCommand = settings.ReadString(QStringLiteral("Run"), QStringLiteral("TerminalCommand"));
    p.ProblemWarnings = settings.ReadBool(QStringLiteral("Problems"), QStringLiteral("Warnings"), true);
    p.ProblemUnusedVariables = settings.ReadBool(QStringLiteral("Problems"), QStringLiteral("UnusedVariables"), true);
    p.ProblemHints = settings.ReadBool(QStringLiteral("Problems"), QStringLiteral("Hints"), true);
    p.SemanticColours = settings.ReadBool(QStringLiteral("Editor"), QStringLiteral("SemanticColours"), true);
}

// Writes every stored name, then three keys for each colour item, then the flags. Keys already in
// the file are rewritten in place, and the file's other lines stay as they were.
void SavePreferences(PrivateProfile &settings, const TVornPreferences &p)
{
    const QString section = QStringLiteral("Preferences");
    for (const QString &name : p.StoredNames())
        settings.WriteString(section, name, p.StoredValue(name)); // blank as an empty key
    for (const TVornColorItem &item : p.Colors.Items) {
        const QString s = QStringLiteral("Preferences.") + item.Key;
        settings.WriteString(s, QStringLiteral("ForeColor"), item.ForeColor.ToText());
        settings.WriteString(s, QStringLiteral("BackColor"), item.BackColor.ToText());
        settings.WriteString(s, QStringLiteral("FontStyle"), item.FontStyleText());
    }
    settings.WriteBool(QStringLiteral("Run"), QStringLiteral("RunInTerminal"), p.RunInTerminal);
    settings.WriteString(QStringLiteral("Run"), QStringLiteral("TerminalCommand"), p.TerminalCommand);
    settings.WriteBool(QStringLiteral("Problems"), QStringLiteral("Warnings"), p.ProblemWarnings);
    settings.WriteBool(QStringLiteral("Problems"), QStringLiteral("UnusedVariables"), p.ProblemUnusedVariables);
    settings.WriteBool(QStringLiteral("Problems"), QStringLiteral("Hints"), p.ProblemHints);
    settings.WriteBool(QStringLiteral("Editor"), QStringLiteral("SemanticColours"), p.SemanticColours);
}

} // namespace vorn
