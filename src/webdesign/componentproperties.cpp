/*
 * Builds the rows the property inspector shows for web components and applies typed edits back to
 * them, and keeps a working copy for the collection item editor. InspectorRows walks an object's
 * properties and drops those the registry hides. It expands a font into part rows and style-flag
 * rows, sorts by category and display name, and flattens the tree into a list whose level field
 * records the nesting; for several objects only the shared rows are kept. ApplyEdit finds a row by
 * path or name and resolves that path in every object, then parses the text once through the row's
 * editor and stores the result in all of them. TCollectionEditModel edits copies of a string-list
 * collection's items and writes them back only in Commit.
 */
#include "webdesign/componentproperties.h"

#include "webdesign/webregistry.h"

#include <QCoreApplication>
#include <QCollator>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace vorn {

namespace {

// Each row pairs the set-element name used in texts and paths with its display name, and row i
// matches kFlags[i], so an index from FlagIndex serves both tables.
const char *const kFlagNames[4][2] = {
    {"fsBold", "Bold"}, {"fsItalic", "Italic"}, {"fsUnderline", "UnderLine"}, {"fsStrikeOut", "StrikeOut"}};
const int kFlags[4] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

// The named colours of the value list, in the order a colour finds its name.
const char *const kColorNames[] = {"Black", "Maroon", "Green",  "Olive",      "Navy",    "Purple", "Teal",
                                   "Gray",  "Silver", "Red",    "Lime",       "Yellow",  "Blue",   "Fuchsia",
                                   "Aqua",  "White",  "MoneyGreen", "SkyBlue", "Cream",  "MedGray", "None"};

// The parts of a font the inspector knows; the registry (class "TFont")
// decides which of them are shown.
const char *const kFontParts[] = {"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"};

// Matches only the first column, ignoring surrounding spaces and case, so " fsbold " gives 0; a
// display name such as "Bold" or any other text gives -1.
int FlagIndex(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    for (int i = 0; i < 4; ++i)
        if (n == QString::fromLatin1(kFlagNames[i][0]).toUpper())
            return i;
    return -1;
}

// Style-flag rows show their display name ("fsItalic" shows as "Italic"); any other property takes
// the registry's alias, falling back to its own name.
QString DisplayName(const QString &propertyName)
{
    const int flag = FlagIndex(propertyName);
    if (flag >= 0)
        return QString::fromLatin1(kFlagNames[flag][1]);
    return WebPropertyRegistry().AliasOf(propertyName, propertyName);
}

// Properties the registry puts in no category go to the default category, so every top-level row
// sorts under some category.
QString CategoryOf(const QString &propertyName)
{
    const QString category = WebPropertyRegistry().CategoryOf(propertyName);
    return category.isEmpty() ? InspectorDefaultCategory() : category;
}

// Flags are written in table order, not bit order: bold plus underline gives
// "[fsBold,fsUnderline]", and 0 gives "[]".
QString FontStyleSetText(int style)
{
    QStringList flags;
    for (int i = 0; i < 4; ++i)
        if (style & kFlags[i])
            flags.append(QString::fromLatin1(kFlagNames[i][0]));
    return QLatin1Char('[') + flags.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Brackets are stripped only as a matching pair, and empty parts are skipped, so "", "[]" and
// "fsBold,,fsItalic" all parse. Each part goes through FlagIndex, which trims it and ignores case.
// At the first unknown part the parse fails and *style keeps its old value.
bool ParseFontStyleSet(const QString &text, int *style, QString *error)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        t = t.mid(1, t.size() - 2);
    int result = 0;
    for (const QString &part : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int flag = FlagIndex(part);
        if (flag < 0) {
            if (error)
                *error = QCoreApplication::translate("ComponentProperties", "Estilo de fonte inválido: \"%1\" (use fsBold, fsItalic, fsUnderline, "
                                        "fsStrikeOut)")
                             .arg(part.trimmed());
            return false;
        }
        result |= kFlags[flag];
    }
    *style = result;
    return true;
}

// Part names compare without regard to case. Charset and Pitch always give fixed texts, whatever
// the font holds, and an unknown part gives an empty string.
QString FontPartValue(const TWebFont &font, const QString &part)
{
    const QString p = part.toUpper();
    if (p == QLatin1String("NAME"))
        return font.name;
    if (p == QLatin1String("COLOR"))
        return WebColorDisplayText(font.color);
    if (p == QLatin1String("HEIGHT"))
        return QString::number(font.height);
    if (p == QLatin1String("SIZE"))
        return QString::number(font.Size());
    if (p == QLatin1String("STYLE"))
        return FontStyleSetText(font.style);
    if (p == QLatin1String("CHARSET"))
        return QStringLiteral("DEFAULT_CHARSET");
    if (p == QLatin1String("PITCH"))
        return QStringLiteral("fpDefault");
    return {};
}

// False sits at index 0 and True at index 1, so a boolean maps to an index here and
// ParseRowValue's ValueList case maps the matched index back to the ordinal 0 or 1.
const QStringList &BooleanChoices()
{
    static const QStringList choices{QStringLiteral("False"), QStringLiteral("True")};
    return choices;
}

// Rows are kept as a tree until the end so that siblings sort among themselves before Flatten
// writes each parent ahead of its children.
struct Node
{
    TInspectorRow row;
    std::vector<Node> children;
};

// path is the dot-separated address that Resolve later follows; level 0 is an object's property, 1
// a font part and 2 a style flag.
TInspectorRow MakeRow(const QString &name, const QString &path, const QString &category, int level)
{
    TInspectorRow row;
    row.propertyName = name;
    row.displayName = DisplayName(name);
    row.path = path;
    row.category = category;
    row.level = level;
    return row;
}

// Adds one child per visible font part, in kFontParts order, with paths such as "Font.Color".
// Style gets a FontStyle editor and four level-2 False/True rows, e.g. "Font.Style.fsBold".
// Charset and Pitch are read-only because Store has no branch that writes them.
Node FontNode(const TInspectorRow &fontRow, const TWebFont &font)
{
    Node node{fontRow, {}};
    const TWebPropertyRegistry &registry = WebPropertyRegistry();
    for (const char *p : kFontParts) {
        const QString part = QString::fromLatin1(p);
        // A negative answer hides the part for class TFont, so that part gets no row and cannot be
        // found by an edit.
        if (registry.IsVisible(QStringLiteral("TFont"), part) < 0)
            continue;
        TInspectorRow row = MakeRow(part, fontRow.path + QLatin1Char('.') + part, fontRow.category, 1);
        row.value = FontPartValue(font, part);
        Node child{row, {}};
        if (part == QLatin1String("Color")) {
            child.row.editor = TInspectorEditor::Color;
            child.row.choices = WebColorNames();
        } else if (part == QLatin1String("Style")) {
            child.row.editor = TInspectorEditor::FontStyle;
            for (int i = 0; i < 4; ++i) {
                const QString flag = QString::fromLatin1(kFlagNames[i][0]);
                TInspectorRow f = MakeRow(flag, row.path + QLatin1Char('.') + flag, fontRow.category, 2);
                f.editor = TInspectorEditor::ValueList;
                f.choices = BooleanChoices();
                f.value = BooleanChoices().at((font.style & kFlags[i]) ? 1 : 0);
                child.children.push_back(Node{f, {}});
            }
        } else if (part == QLatin1String("Charset") || part == QLatin1String("Pitch")) {
            child.row.readOnly = true;
        }
        node.children.push_back(std::move(child));
    }
    return node;
}

// Compares the locale collation of the upper-cased texts, then falls back to an exact comparison,
// so names differing only in case still get a fixed order instead of comparing equal.
class Collation
{
public:
    Collation() : m_collator(QLocale()) {}
    int Compare(const QString &a, const QString &b) const
    {
        const int c = m_collator.compare(a.toUpper(), b.toUpper());
        return c != 0 ? c : QString::compare(a, b);
    }

private:
    QCollator m_collator;
};

// Top-level rows sort by category and then by display name, nested rows by display name only;
// after sorting each level, the call recurses into every node's children.
void SortNodes(std::vector<Node> &nodes, const Collation &collation)
{
    std::stable_sort(nodes.begin(), nodes.end(), [&collation](const Node &a, const Node &b) {
        // Only a's level is checked: siblings share one level, so b's level is the same.
        if (a.row.level == 0) {
            const int c = collation.Compare(a.row.category, b.row.category);
            if (c != 0)
                return c < 0;
        }
        return collation.Compare(a.row.displayName, b.row.displayName) < 0;
    });
    for (Node &n : nodes)
        SortNodes(n.children, collation);
}

// Pre-order walk: each row is followed at once by its descendants, so a font's parts and flags sit
// directly under the font row.
void Flatten(const std::vector<Node> &nodes, std::vector<TInspectorRow> &rows)
{
    for (const Node &n : nodes) {
        rows.push_back(n.row);
        Flatten(n.children, rows);
    }
}

// Where a path leads in an object.
struct Target
{
    // prop is set by every successful Resolve; font, fontPart and flag are set only as far as the
    // path goes.
    const TWebPropInfo *prop = nullptr;
    TWebFont *font = nullptr;
    QString fontPart; // empty: the property itself
    int flag = -1;    // a style flag of the font
};

// Follows a path: "Color" stops at the property, "Font.Name" adds the font and the part "NAME",
// and "Font.Style.fsBold" also sets flag 0. Paths through a property that is not a font, or whose
// font getter is missing or returns null, fail. A third segment must be a style flag under Style,
// and a path with four or more segments fails.
bool Resolve(TWebObject &object, const QString &path, Target *target)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    target->prop = object.FindProperty(parts.at(0));
    if (!target->prop)
        return false;
    if (parts.size() == 1)
        return true;
    if (target->prop->type != TWebPropType::Font || !target->prop->font)
        return false;
    target->font = target->prop->font(object);
    if (!target->font)
        return false;
    target->fontPart = parts.at(1).toUpper();
    if (parts.size() == 2)
        return true;
    target->flag = parts.size() == 3 && target->fontPart == QLatin1String("STYLE") ? FlagIndex(parts.at(2)) : -1;
    return target->flag >= 0;
}

// A typed value turned into what the row stores, before any object is touched.
struct Parsed
{
    // ordinal carries ValueList indices, colours, style sets and integers; text carries what a
    // Text row takes as a string.
    qint64 ordinal = 0;
    QString text;
};

// Always returns false, so callers can return its result directly; a null error just drops the
// message.
bool Refuse(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Reads base 10 after trimming, so "12 " passes while "0x1F", "1.5" and values outside int range
// fail.
bool ParseInteger(const TInspectorRow &row, const QString &text, qint64 *value, QString *error)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return Refuse(error, QCoreApplication::translate("ComponentProperties", "Valor inválido para %1: \"%2\" não é um número inteiro")
                                 .arg(row.displayName, text));
    *value = v;
    return true;
}

// Converts by the row's editor rather than the property's type. ValueList stores the index of a
// case-insensitive match ("true" against False/True gives 1), Color the parsed colour and
// FontStyle the flag set. Text gives integers for top-level Integer properties and for the font's
// Height and Size, and raw text otherwise. Every other editor is refused as read-only.
bool ParseRowValue(const TInspectorRow &row, const TWebPropInfo *prop, const QString &text, Parsed *parsed,
                   QString *error)
{
    if (row.readOnly)
        return Refuse(error, QCoreApplication::translate("ComponentProperties", "%1 é somente leitura").arg(row.displayName));
    switch (row.editor) {
    case TInspectorEditor::ValueList:
        // For an enumeration the index is the identifier's position in p.identifiers, which Store
        // hands to setOrdinal.
        for (qsizetype i = 0; i < row.choices.size(); ++i)
            if (row.choices.at(i).compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
                parsed->ordinal = i;
                return true;
            }
        return Refuse(error, QCoreApplication::translate("ComponentProperties", "Valor inválido para %1: \"%2\" (valores aceitos: %3)")
                                 .arg(row.displayName, text, row.choices.join(QLatin1String(", "))));
    case TInspectorEditor::Color: {
        TColor color = clNone;
        QString why;
        if (!ParseWebColorInput(text, &color, &why))
            return Refuse(error, QCoreApplication::translate("ComponentProperties", "Valor inválido para %1: %2").arg(row.displayName, why));
        parsed->ordinal = color;
        return true;
    }
    case TInspectorEditor::FontStyle: {
        int style = 0;
        if (!ParseFontStyleSet(text, &style, error))
            return false;
        parsed->ordinal = style;
        return true;
    }
    case TInspectorEditor::Text:
        // At level 0 prop is the edited property; deeper rows are font parts, where only Height
        // and Size are numbers and Name stays text.
        if (row.level == 0 ? prop && prop->type == TWebPropType::Integer
                           : row.propertyName == QLatin1String("Height") || row.propertyName == QLatin1String("Size"))
            return ParseInteger(row, text, &parsed->ordinal, error);
        parsed->text = text;
        return true;
    default: return Refuse(error, QCoreApplication::translate("ComponentProperties", "%1 é somente leitura").arg(row.displayName));
    }
}

// Without a font, the property takes the ordinal or the string depending on IsOrdinal. Font paths
// write straight into the font's fields, and a part with no branch here is left unchanged.
void Store(TWebObject &object, const Target &t, const Parsed &v)
{
    if (!t.font) {
        if (t.prop->IsOrdinal())
            t.prop->setOrdinal(object, v.ordinal);
        else
            t.prop->setString(object, v.text);
        return;
    }
    if (t.flag >= 0) {
        if (v.ordinal)
            t.font->style |= kFlags[t.flag];
        else
            t.font->style &= ~kFlags[t.flag];
    } else if (t.fontPart == QLatin1String("NAME")) {
        t.font->name = v.text;
    } else if (t.fontPart == QLatin1String("COLOR")) {
        t.font->color = TColor(v.ordinal);
    } else if (t.fontPart == QLatin1String("HEIGHT")) {
        t.font->height = int(v.ordinal);
    } else if (t.fontPart == QLatin1String("SIZE")) {
        // Size is stored as a negative height, so typing 12 in Size sets height to -12.
        t.font->height = -int(v.ordinal);
    } else if (t.fontPart == QLatin1String("STYLE")) {
        t.font->style = int(v.ordinal);
    }
}

using IdSetter = std::function<bool(TWebObject &, const QString &, QString *)>;

// Order matters: empty or null-containing selections are rejected first, then multi-object ID
// edits. Next the row is looked up among the selection's shared rows, and every object is resolved
// before anything changes, so a failure leaves all of them untouched. Only then is the text parsed
// once and stored.
bool ApplyEdit(const std::vector<TWebObject *> &objects, const QString &name, const QString &text, QString *error,
               const IdSetter &setId)
{
    if (objects.empty() || std::find(objects.begin(), objects.end(), nullptr) != objects.end())
        return Refuse(error, QCoreApplication::translate("ComponentProperties", "Nenhum objeto selecionado"));
    // Looks at the first object's own rows, because the rows shared by several objects never
    // include the top-level ID, so the lookup below would not find it.
    if (objects.size() > 1) {
        const std::vector<TInspectorRow> own = InspectorRows(*objects.front());
        const int at = FindInspectorRow(own, name);
        if (at >= 0 && own[size_t(at)].level == 0 &&
            own[size_t(at)].propertyName.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            return Refuse(error, QCoreApplication::translate("ComponentProperties", "Um mesmo ID não pode ser dado a vários componentes"));
    }
    const std::vector<TInspectorRow> rows = InspectorRows(objects);
    const int index = FindInspectorRow(rows, name);
    if (index < 0)
        return Refuse(error, QStringLiteral("Propriedade desconhecida: %1").arg(name));
    const TInspectorRow &row = rows[size_t(index)];

    std::vector<Target> targets(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        if (!Resolve(*objects[i], row.path, &targets[i]))
            return Refuse(error, QStringLiteral("Propriedade desconhecida: %1").arg(name));

    // By this point an ID row means a single object, so only the first object goes to the caller's
    // setter, which applies its own rules.
    if (row.level == 0 && row.propertyName.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        return setId(*objects.front(), text, error);
    Parsed parsed;
    if (!ParseRowValue(row, targets.front().prop, text, &parsed, error))
        return false;
    // Every object has the row with the same editor: the value converts for
    // all of them, so the edit is stored in one step.
    for (size_t i = 0; i < objects.size(); ++i)
        Store(*objects[i], targets[i], parsed);
    return true;
}

// Compares pointers only, against the page's top-level components.
bool IsComponentOf(const TWebPage &page, const TWebObject *object)
{
    for (const TWebObject *c : page.Components())
        if (c == object)
            return true;
    return false;
}

// Copies by property name; properties the target lacks, or has with another type, are skipped.
// Ordinals and strings go through getters and setters, a font is assigned by value, a grid style
// object is copied recursively, and an attribute bag is cleared and refilled entry by entry.
// Loading is set during the copy and restored to its earlier value.
void CopyProperties(const TWebObject &from, TWebObject &to)
{
    // The font, object and attribute accessors take a non-const object, so the source is cast; it
    // is only read.
    auto &source = const_cast<TWebObject &>(from);
    const bool loading = to.Loading;
    // Setters with side effects (a banner's preset size) only store.
    to.Loading = true;
    for (const TWebPropInfo &p : from.Properties()) {
        const TWebPropInfo *q = to.FindProperty(p.name);
        if (!q || q->type != p.type)
            continue;
        if (p.IsOrdinal() && p.getOrdinal && q->setOrdinal) {
            q->setOrdinal(to, p.getOrdinal(from));
        } else if (p.type == TWebPropType::String && p.getString && q->setString) {
            q->setString(to, p.getString(from));
        } else if (p.type == TWebPropType::Font && p.font && q->font) {
            if (TWebFont *f = p.font(source); f && q->font(to))
                *q->font(to) = *f;
        } else if (p.type == TWebPropType::GridStyle && p.object && q->object) {
            TWebObject *a = p.object(source), *b = q->object(to);
            // Skipped when both sides resolve to the same object; for attributes, clearing b would
            // otherwise empty a before it is read.
            if (a && b && a != b)
                CopyProperties(*a, *b);
        } else if (p.type == TWebPropType::Attributes && p.attributes && q->attributes) {
            TWebProperties *a = p.attributes(source), *b = q->attributes(to);
            if (a && b && a != b) {
                b->Clear();
                for (int i = 0; i < a->Count(); ++i)
                    b->Set(a->Name(i), a->Value(i));
            }
        }
    }
    to.Loading = loading;
}

} // namespace

// Also the category CategoryOf gives properties the registry leaves uncategorised.
QString InspectorDefaultCategory()
{
    return QStringLiteral("Diversos");
}

// Same order as kColorNames, which decides the name WebColorDisplayText picks when two names give
// one colour.
QStringList WebColorNames()
{
    QStringList names;
    for (const char *n : kColorNames)
        names.append(QString::fromLatin1(n));
    return names;
}

// Without a matching name it writes the low byte first: 0x00336699 gives "153,102,51", which
// ParseWebColorInput reads back as r,g,b.
QString WebColorDisplayText(TColor color)
{
    for (const char *n : kColorNames)
        if (TextToColor(QString::fromLatin1(n)) == color)
            return QString::fromLatin1(n);
    return QStringLiteral("%1,%2,%3").arg(color & 0xFF).arg((color >> 8) & 0xFF).arg((color >> 16) & 0xFF);
}

// Spaces and tabs are removed, then three forms are tried in order: hex after a '#', a name with
// an optional "cl" prefix, and up to three decimal parts split by commas or semicolons.
bool ParseWebColorInput(const QString &text, TColor *color, QString *error)
{
    const QString trimmed = text.trimmed();
    QString bare = trimmed;
    bare.remove(QLatin1Char(' '));
    bare.remove(QLatin1Char('\t'));
    if (bare.isEmpty())
        return Refuse(error, QCoreApplication::translate("ComponentProperties", "informe uma cor (um nome, #rrggbb ou r,g,b)"));

    // Text before '#' is ignored. At most six digits are taken, and short input is padded with F:
    // "#12" becomes "12FFFF" (red 0x12, green and blue 0xFF), and a bare "#" gives white.
    const qsizetype hash = bare.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        QString hex = bare.mid(hash + 1, 6);
        hex += QString(6 - hex.size(), QLatin1Char('F'));
        bool ok = true;
        for (QChar c : hex)
            ok = ok && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                        (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')));
        const uint rgb = ok ? hex.toUInt(&ok, 16) : 0;
        if (!ok)
            return Refuse(error, QCoreApplication::translate("ComponentProperties", "\"%1\" não é uma cor hexadecimal (#rrggbb)").arg(trimmed));
        *color = RgbColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
        return true;
    }

    QString name = bare;
    if (name.startsWith(QLatin1String("cl"), Qt::CaseInsensitive))
        name = name.mid(2);
    // Because unknown names give black, black is accepted only when the name really is Black, e.g.
    // "clBlack" after the prefix is dropped.
    const TColor named = TextToColor(name);
    // TextToColor gives black for a name it does not know.
    if (named != clBlack || name.compare(QLatin1String("Black"), Qt::CaseInsensitive) == 0) {
        *color = named;
        return true;
    }

    // Empty parts stay 0, so "255,,0" gives red 255, and "128" sets red only. A part may have at
    // most nine digits, so toInt cannot overflow, and its value may be at most 255; a sign or
    // letter fails the whole input.
    const QStringList parts = bare.split(QRegularExpression(QStringLiteral("[,;]")));
    if (parts.size() > 3)
        return Refuse(error, QCoreApplication::translate("ComponentProperties", "\"%1\" tem mais de três partes (use r,g,b)").arg(trimmed));
    int rgb[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty())
            continue;
        bool digits = part.size() <= 9;
        for (QChar c : part)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digits)
            return Refuse(error, QCoreApplication::translate("ComponentProperties", "\"%1\" não é uma cor (um nome, #rrggbb ou r,g,b)").arg(trimmed));
        const int v = part.toInt();
        if (v > 255)
            return Refuse(error, QCoreApplication::translate("ComponentProperties", "\"%1\": cada parte da cor vai de 0 a 255").arg(trimmed));
        rgb[i] = v;
    }
    *color = RgbColor(rgb[0], rgb[1], rgb[2]);
    return true;
}

// Turns each visible property of one object into a row. Integers and strings show their text;
// booleans, enumerations and colours get value lists or the colour editor; collections and grid
// styles are read-only placeholders. A font becomes a subtree, or no row at all when its getter is
// missing or returns null.
std::vector<TInspectorRow> InspectorRows(const TWebObject &object)
{
    // The font and object accessors need a non-const object; the object is only read here.
    auto &source = const_cast<TWebObject &>(object);
    const TWebPropertyRegistry &registry = WebPropertyRegistry();
    std::vector<Node> nodes;
    for (const TWebPropInfo &p : object.Properties()) {
        if (registry.IsVisible(object.ClassName(), p.name) < 0)
            continue;
        TInspectorRow row = MakeRow(p.name, p.name, CategoryOf(p.name), 0);
        switch (p.type) {
        case TWebPropType::Integer:
        case TWebPropType::String: row.value = object.PropertyText(p); break;
        case TWebPropType::Boolean:
            row.editor = TInspectorEditor::ValueList;
            row.choices = BooleanChoices();
            row.value = BooleanChoices().at(p.getOrdinal(object) ? 1 : 0);
            break;
        case TWebPropType::Enumeration:
            row.editor = TInspectorEditor::ValueList;
            row.choices = p.identifiers;
            row.value = object.PropertyText(p);
            break;
        case TWebPropType::Color:
            row.editor = TInspectorEditor::Color;
            row.choices = WebColorNames();
            row.value = WebColorDisplayText(TColor(p.getOrdinal(object)));
            break;
        case TWebPropType::Collection:
            row.editor = TInspectorEditor::Collection;
            row.value = QStringLiteral("(Collection)");
            row.readOnly = true;
            break;
        case TWebPropType::Font: {
            row.editor = TInspectorEditor::Font;
            row.value = QStringLiteral("(TFont)");
            row.readOnly = true;
            const TWebFont *font = p.font ? p.font(source) : nullptr;
            if (!font)
                continue;
            nodes.push_back(FontNode(row, *font));
            continue;
        }
        case TWebPropType::GridStyle: {
            row.editor = TInspectorEditor::Object;
            const TWebObject *owned = p.object ? p.object(source) : nullptr;
            row.value = owned ? QLatin1Char('(') + owned->ClassName() + QLatin1Char(')') : QString();
            row.readOnly = true;
            break;
        }
        default: continue; // the attribute bag is never shown
        }
        nodes.push_back(Node{row, {}});
    }
    const Collation collation;
    SortNodes(nodes, collation);
    std::vector<TInspectorRow> rows;
    Flatten(nodes, rows);
    return rows;
}

// Starts from the first object's rows, in its order, and keeps a row only if every other object
// has one with the same path (ignoring case), editor and choices. Where values differ the value is
// blanked: two labels captioned "A" and "B" keep Caption with an empty value. The top-level ID is
// always dropped, and a null object anywhere gives no rows.
std::vector<TInspectorRow> InspectorRows(const std::vector<TWebObject *> &objects)
{
    if (objects.empty() || !objects.front())
        return {};
    std::vector<TInspectorRow> rows = InspectorRows(*objects.front());
    if (objects.size() == 1)
        return rows;
    std::vector<bool> keep(rows.size(), true);
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].level == 0 && rows[k].propertyName.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            keep[k] = false;
    for (size_t i = 1; i < objects.size(); ++i) {
        if (!objects[i])
            return {};
        const std::vector<TInspectorRow> other = InspectorRows(*objects[i]);
        for (size_t k = 0; k < rows.size(); ++k) {
            if (!keep[k])
                continue;
            const auto match = std::find_if(other.begin(), other.end(), [&](const TInspectorRow &o) {
                return o.path.compare(rows[k].path, Qt::CaseInsensitive) == 0 && o.editor == rows[k].editor &&
                       o.choices == rows[k].choices;
            });
            if (match == other.end())
                keep[k] = false;
            else if (match->value != rows[k].value)
                rows[k].value.clear();
        }
    }
    std::vector<TInspectorRow> common;
    for (size_t k = 0; k < rows.size(); ++k)
        if (keep[k])
            common.push_back(std::move(rows[k]));
    return common;
}

// Prefers the top-level row displayed as "(ID)", then the first row, and gives -1 for an empty
// list.
int DefaultInspectorRow(const std::vector<TInspectorRow> &rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].level == 0 && rows[i].displayName == QLatin1String("(ID)"))
            return int(i);
    return rows.empty() ? -1 : 0;
}

// Names are tried in priority order, so a component with both Caption and Text selects Caption.
int CurrentInspectorRow(const std::vector<TInspectorRow> &rows)
{
    for (const char *name : {"Caption", "Text", "Lines", "DocTitle", "Items", "Name", "ID"})
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].level == 0 && rows[i].propertyName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return int(i);
    return rows.empty() ? -1 : 0;
}

// An exact path match comes first, so "Font.Height" reaches the font part. Then name or display
// name is tried level by level, so "Height" finds the component's own row before the font's, and
// "Bold" finds the fsBold row.
int FindInspectorRow(const std::vector<TInspectorRow> &rows, const QString &nameOrDisplayName)
{
    const QString n = nameOrDisplayName.trimmed();
    if (n.isEmpty())
        return -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].path.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    // The object's own rows before the font's ("Height" is the component's).
    for (int level = 0; level <= 2; ++level)
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].level == level && (rows[i].propertyName.compare(n, Qt::CaseInsensitive) == 0 ||
                                           rows[i].displayName.compare(n, Qt::CaseInsensitive) == 0))
                return int(i);
    return -1;
}

// The page setter refuses an empty ID only for the page's own components; any other object passes
// the empty text on to page.SetProperty.
bool ApplyInspectorEdit(TWebPage &page, const std::vector<TWebObject *> &objects, const QString &nameOrDisplayName,
                        const QString &text, QString *error)
{
    return ApplyEdit(objects, nameOrDisplayName, text, error, [&page](TWebObject &o, const QString &id, QString *e) {
        if (id.isEmpty() && IsComponentOf(page, &o))
            return Refuse(e, QCoreApplication::translate("ComponentProperties", "O ID de um componente não pode ficar vazio"));
        return page.SetProperty(o, QStringLiteral("ID"), id, e);
    });
}

// Replaces bold, italic and underline with the given values and keeps strikeout as it was; null
// objects and objects without a font are skipped and not counted.
int SetFontStyleFlags(const std::vector<TWebObject *> &objects, bool bold, bool italic, bool underline)
{
    int count = 0;
    for (TWebObject *o : objects) {
        TWebFont *font = o ? o->Font() : nullptr;
        if (!font)
            continue;
        font->style = (font->style & fsStrikeOut) | (bold ? fsBold : 0u) | (italic ? fsItalic : 0u) |
                      (underline ? fsUnderline : 0u);
        ++count;
    }
    return count;
}

// The first of Text and HeaderText that exists with a string getter wins; without either the item
// shows a placeholder.
QString CollectionItemDisplayText(const TWebObject &item)
{
    for (const char *name : {"Text", "HeaderText"})
        if (const TWebPropInfo *p = item.FindProperty(QString::fromLatin1(name)); p && p->getString)
            return p->getString(item);
    return QCoreApplication::translate("ComponentProperties", "(sem texto)");
}

// Prefers the collection's OnNewNode, discarding its result when the class differs, and otherwise
// creates an object by class name with the designer's default font. The properties are then
// copied, and a grid column also takes the source's Grid and StyleAdopted directly.
std::unique_ptr<TWebObject> CopyWebItem(const TWebObject &item, const TWebCollectionItems *collection)
{
    std::unique_ptr<TWebObject> copy;
    // The collection's own way of making items first (a grid's column knows its grid).
    if (collection && collection->OnNewNode) {
        copy = collection->OnNewNode();
        if (copy && copy->ClassName().compare(item.ClassName(), Qt::CaseInsensitive) != 0)
            copy.reset();
    }
    if (!copy)
        copy = CreateWebObject(item.ClassName(), DefaultDesignerFont());
    if (!copy)
        return nullptr;
    CopyProperties(item, *copy);
    if (auto *column = dynamic_cast<const TWebDataGridColumn *>(&item))
        if (auto *to = dynamic_cast<TWebDataGridColumn *>(copy.get())) {
            to->Grid = column->Grid;
            to->StyleAdopted = column->StyleAdopted;
        }
    return copy;
}

// ---- the item editor's working copy ----

TCollectionEditModel::TCollectionEditModel(TWebCollectionItems &collection, const TWebPage *page)
    : m_collection(collection), m_page(page)
{
    // Only string-list collections are loaded; any other style leaves the model empty. Each member
    // keeps the collection's text, a pointer to its original item and an owned copy to edit; a
    // member whose item is null keeps only its text.
    if (collection.Style() == TWebCollectionItems::csStringList)
        for (int i = 0; i < collection.Count(); ++i) {
            const TWebObject *item = collection.Item(i);
            Member_ m;
            m.text = collection.Text(i);
            m.original = item;
            if (item)
                m.item = CopyWebItem(*item, &collection);
            m_members.push_back(std::move(m));
        }
    m_selected = m_members.empty() ? -1 : 0;
}

TCollectionEditModel::~TCollectionEditModel() = default;

// A blank or whitespace-only Title falls back to the default caption.
QString TCollectionEditModel::Caption() const
{
    return m_collection.Title.trimmed().isEmpty() ? QCoreApplication::translate("ComponentProperties", "Lista de Valores") : m_collection.Title;
}

// A member with an item shows that copy's Text or HeaderText, so edits show at once; other members
// show their stored text.
QStringList TCollectionEditModel::MemberTexts() const
{
    QStringList texts;
    for (const Member_ &m : m_members)
        texts.append(m.item ? CollectionItemDisplayText(*m.item) : m.text);
    return texts;
}

// Out-of-range indices give null, including -1 when nothing is selected.
TWebObject *TCollectionEditModel::Member(int index) const
{
    return index >= 0 && index < Count() ? m_members[size_t(index)].item.get() : nullptr;
}

// An invalid index falls back to the first member, or to -1 when there are none, so the selection
// never points past the list.
void TCollectionEditModel::Select(int index)
{
    if (index >= 0 && index < Count())
        m_selected = index;
    else
        m_selected = m_members.empty() ? -1 : 0;
}

// New members come only from OnNewNode: without it, or when it gives null, nothing is added. A new
// member has no original and becomes the selection.
bool TCollectionEditModel::Add()
{
    std::unique_ptr<TWebObject> item = m_collection.OnNewNode ? m_collection.OnNewNode() : nullptr;
    if (!item)
        return false;
    m_members.push_back(Member_{QString(), std::move(item), nullptr});
    m_selected = Count() - 1;
    return true;
}

// After removing the last member the selection moves to the new last one, or to -1 once the list
// is empty.
bool TCollectionEditModel::Remove()
{
    if (m_selected < 0 || m_selected >= Count())
        return false;
    // The copy goes; the collection's own item stays until OK.
    m_members.erase(m_members.begin() + m_selected);
    if (m_selected >= Count())
        m_selected = Count() - 1;
    return true;
}

// Fails on the first member or with no selection; otherwise the selection follows the moved
// member.
bool TCollectionEditModel::MoveUp()
{
    if (m_selected <= 0 || m_selected >= Count())
        return false;
    std::swap(m_members[size_t(m_selected)], m_members[size_t(m_selected - 1)]);
    --m_selected;
    return true;
}

// Fails on the last member or with no selection; otherwise the selection follows the moved member.
bool TCollectionEditModel::MoveDown()
{
    if (m_selected < 0 || m_selected + 1 >= Count())
        return false;
    std::swap(m_members[size_t(m_selected)], m_members[size_t(m_selected + 1)]);
    ++m_selected;
    return true;
}

// Empty with no selection, or when the selected member has only text.
std::vector<TInspectorRow> TCollectionEditModel::MemberRows() const
{
    const TWebObject *member = Member(m_selected);
    return member ? InspectorRows(*member) : std::vector<TInspectorRow>{};
}

// Prefers Text, then DataField, then HeaderText; otherwise it uses DefaultInspectorRow's choice.
int TCollectionEditModel::CurrentMemberRow() const
{
    const std::vector<TInspectorRow> rows = MemberRows();
    for (const char *name : {"Text", "DataField", "HeaderText"})
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].level == 0 && rows[i].propertyName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return int(i);
    return DefaultInspectorRow(rows);
}

// An empty ID is always allowed. Otherwise the ID must be a valid identifier and must not match,
// ignoring case, another member's copy or a page object other than the collection's current items.
// Giving a copy its own original's ID therefore passes.
bool TCollectionEditModel::IdFree(const TWebObject *member, const QString &id, QString *error) const
{
    if (id.isEmpty())
        return true;
    if (!IsWebIdentifier(id))
        return Refuse(error, QCoreApplication::translate("ComponentProperties", "\"%1\" não é um nome de componente válido").arg(id));
    const auto taken = [&]() {
        return Refuse(error, QCoreApplication::translate("ComponentProperties", "Já existe um componente chamado \"%1\"").arg(id));
    };
    for (const Member_ &m : m_members)
        if (m.item && m.item.get() != member && m.item->ID().compare(id, Qt::CaseInsensitive) == 0)
            return taken();
    if (m_page) {
        // The originals of the members are replaced on OK: their IDs do not count.
        for (const TWebObject *o : m_page->AllObjects()) {
            if (o->ID().compare(id, Qt::CaseInsensitive) != 0)
                continue;
            bool original = false;
            for (int i = 0; i < m_collection.Count(); ++i)
                original = original || m_collection.Item(i) == o;
            if (!original)
                return taken();
        }
    }
    return true;
}

bool TCollectionEditModel::EditMember(const QString &nameOrDisplayName, const QString &text, QString *error)
{
    TWebObject *member = Member(m_selected);
    if (!member)
        return Refuse(error, QCoreApplication::translate("ComponentProperties", "Nenhum membro selecionado"));
    // Only one member is edited at a time, so the multi-selection ID rule never applies; ID edits
    // are checked by IdFree and set directly on the copy.
    return ApplyEdit({member}, nameOrDisplayName, text, error, [this](TWebObject &o, const QString &id, QString *e) {
        if (!IdFree(&o, id, e))
            return false;
        o.SetID(id);
        return true;
    });
}

// The collection's style is checked again at this point. The collection is cleared, then each
// member is appended in the model's order, with text recomputed from its item so it matches the
// edits. The model is left empty with nothing selected, so a later Commit would leave the
// collection empty.
bool TCollectionEditModel::Commit(QString *error)
{
    if (m_collection.Style() != TWebCollectionItems::csStringList)
        return Refuse(error, QCoreApplication::translate("ComponentProperties", "Nenhuma lista vinculada atualmente!"));
    m_collection.Clear(); // frees the original items, those of removed members too
    for (Member_ &m : m_members) {
        const QString text = m.item ? CollectionItemDisplayText(*m.item) : m.text;
        m_collection.Append(text, std::move(m.item));
    }
    m_members.clear();
    m_selected = -1;
    return true;
}

} // namespace vorn
