#pragma once
// The page inspector's engine: the rows the property grid of the page
// designer shows for the selected components (or the document), the rules
// by which a typed value becomes a property value (value lists, the web
// colour editor, the ID rule, the font style flags), and the working copy
// behind the item editor "Lista de Valores".
//
// Rows are the published properties the registry shows for the object's
// class, named by their display names (alias or flag name), grouped by
// category and ordered by display name in the user's collation. A font is
// a group row with its own rows (filtered as class "TFont") one level
// below; the font's style flags stand one level below "Style".

#include "webdesign/webpage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace vorn {

enum class TInspectorEditor {
    Text,       // free text (strings, integers)
    ValueList,  // only the identifiers in `choices` (booleans, enumerations, style flags)
    Color,      // the web colour editor: named colours in `choices`, "#rrggbb", "r,g,b"
    Collection, // "(Collection)": edited in the item editor only
    Font,       // the font group row "(TFont)"; its parts are the nested rows
    FontStyle,  // a font's style as a set, "[fsBold,fsStrikeOut]"
    Object,     // an owned object shown by its class ("(TWebDataGridHeaderStyle)")
};

struct TInspectorRow
{
    QString category;
    QString displayName;
    QString propertyName; // as the property table (or the font) names it
    // The way to the property: "Caption", "Font.Height", "Font.Style.fsBold".
    QString path;
    QString value; // as the grid shows it; empty when several objects differ
    TInspectorEditor editor = TInspectorEditor::Text;
    QStringList choices; // of a value list or the colour editor
    bool readOnly = false;
    int level = 0; // 0: the object's own; 1: a font's; 2: a font style's flags
};

// Rows without a registered category are shown under this one.
QString InspectorDefaultCategory();

// The rows of one object, in the order the grid shows them.
std::vector<TInspectorRow> InspectorRows(const TWebObject &object);
// The rows common to every object (same path and editor), each value shown
// only when all objects have the same. With several objects "(ID)" is left
// out: one ID cannot name them all.
std::vector<TInspectorRow> InspectorRows(const std::vector<TWebObject *> &objects);

// The row the grid starts on: "(ID)", else the first; -1 without rows.
int DefaultInspectorRow(const std::vector<TInspectorRow> &rows);
// The current row after a selection change: the first of Caption, Text,
// Lines, DocTitle, Items, Name, ID (property names) the rows list at the
// object's own level, else the first row; -1 without rows.
int CurrentInspectorRow(const std::vector<TInspectorRow> &rows);
// The row an edit addresses: its path, else a property name or display name
// of the object's own rows, else of the nested rows (any case); -1 when none.
int FindInspectorRow(const std::vector<TInspectorRow> &rows, const QString &nameOrDisplayName);

// Colours as the web colour editor shows them: "Red" for a named colour
// (without "cl"), "None" for none, else "r,g,b" in decimal.
QString WebColorDisplayText(TColor color);
// The web colour editor's input: a colour name with or without "cl"; text
// with "#": the six characters after it, blanks removed, padded on the right
// with "F", as hexadecimal red, green, blue; otherwise up to three decimal
// numbers separated by "," or ";" (blanks removed, missing parts 0). A part
// that is not a number or is above 255 is refused (false and `error`).
bool ParseWebColorInput(const QString &text, TColor *color, QString *error = nullptr);
// The named colours of the editor's value list, without "cl".
QStringList WebColorNames();

// Sets a row of every object from the typed text, through the row's editor
// rules. Either every object takes the value or none changes (false and
// `error`). The ID goes through TWebPage::SetProperty (an identifier,
// unique on the page); a component's ID cannot be emptied.
bool ApplyInspectorEdit(TWebPage &page, const std::vector<TWebObject *> &objects, const QString &nameOrDisplayName,
                        const QString &text, QString *error = nullptr);

// The designer tool bar's bold, italic and underline buttons: every object
// with a font gets these three flags; strike-out stays as it was. Returns
// how many objects have a font.
int SetFontStyleFlags(const std::vector<TWebObject *> &objects, bool bold, bool italic, bool underline);

// The text a member of an item list is shown by: its Text, else (a class
// without Text) its HeaderText, else "(Error not implemented)".
QString CollectionItemDisplayText(const TWebObject &item);

// A copy of an item through its class and property tables: the published
// values, the font, owned styles and the attribute bag.
std::unique_ptr<TWebObject> CopyWebItem(const TWebObject &item, const TWebCollectionItems *collection = nullptr);

// The working copy the item editor "Lista de Valores" edits: the members'
// texts and copies of their items. Nothing reaches the collection before
// Commit; dropping the model (Cancel) leaves it as it was, with the same
// item objects. `page` (optional) is where member IDs must be unique.
class TCollectionEditModel
{
public:
    explicit TCollectionEditModel(TWebCollectionItems &collection, const TWebPage *page = nullptr);
    ~TCollectionEditModel();
    TCollectionEditModel(const TCollectionEditModel &) = delete;
    TCollectionEditModel &operator=(const TCollectionEditModel &) = delete;

    // The dialog's caption: the collection's Title, "Lista de Valores" when blank.
    QString Caption() const;
    int Count() const { return int(m_members.size()); }
    // Each member's item display text (its text when it has no item).
    QStringList MemberTexts() const;
    // The working copy of a member's item (null out of range or for a text only).
    TWebObject *Member(int index) const;
    int Selected() const { return m_selected; }
    // Out of range: nothing selected (-1) unless there are members.
    void Select(int index);

    // A new item of the collection's item class, appended and selected;
    // false when the collection makes none.
    bool Add();
    // The selection stays at the same position, or moves to the last member.
    bool Remove();
    // Nothing at the top, respectively the bottom.
    bool MoveUp();
    bool MoveDown();

    // The selected member's rows; its current row is "Text", else
    // "DataField", else "HeaderText", else "(ID)".
    std::vector<TInspectorRow> MemberRows() const;
    int CurrentMemberRow() const;
    bool EditMember(const QString &nameOrDisplayName, const QString &text, QString *error = nullptr);

    // OK: the collection is rebuilt from the working copy in its order, each
    // entry under its item's display text; the items of removed members are
    // freed. The model is empty afterwards. False (and `error`) for a
    // collection not linked to a list: then nothing changes.
    bool Commit(QString *error = nullptr);

private:
    struct Member_
    {
        QString text;
        std::unique_ptr<TWebObject> item;
        const TWebObject *original = nullptr; // the collection's item it copies
    };
    bool IdFree(const TWebObject *member, const QString &id, QString *error) const;

    TWebCollectionItems &m_collection;
    const TWebPage *m_page;
    std::vector<Member_> m_members;
    int m_selected = -1;
};

} // namespace vorn
