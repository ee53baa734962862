#pragma once
// A web page file: its parts (raw markup, the form's start and end tags)
// and components in page order, read from the page text and generated back.
//
// Reading keeps every part where it stood among the components, and the
// text each entry was read from. Generating writes that text back, byte for
// byte, for every entry the model did not change, with the blanks and line
// breaks between them: a page read and generated is the page itself. A
// changed component is written anew where it stood; a new one goes before
// the form's end on a line of its own. Only a changed component whose source
// had several lines gets its lines laid out by the generator (its
// indentation; never element content or attribute values), and the page
// says which (RelaidComponents) so the user can be told before a save.

#include "core/text.h"
#include "webdesign/webcomponents.h"

#include <optional>
#include <unordered_map>

namespace vorn {

struct TWebReadResult
{
    bool ok = true;
    int line = 0; // 1-based, where the read stopped
    QString message;
    // "[Lin: n] message".
    QString Text() const;
};

// Where an entry of a page stood in the text it was read from.
struct TWebSourceSpan
{
    QString gap;           // the blanks between the entry before and this one
    qsizetype begin = 0;   // the entry's own text
    qsizetype end = 0;
    // A container whose text holds this entry (text between a container's
    // children, or an element it did not take): written with it.
    const TWebObject *within = nullptr;
    QString rendering;     // the entry's rendering right after the read
    // A component right before this entry was removed: when it stood on a
    // line of its own, that line goes too.
    bool joinLine = false;
};

// The text a page was read from and where each entry stood in it.
struct TWebPageSource
{
    QString text;
    std::unordered_map<const TWebObject *, TWebSourceSpan> spans;
    QString trailingGap; // the blanks after the last entry
    bool trailingJoin = false;
};

class TWebPage
{
public:
    TWebPage();
    ~TWebPage();
    TWebPage(const TWebPage &) = delete;
    TWebPage &operator=(const TWebPage &) = delete;

    // The font new components take (the designer's font boxes).
    TWebFont DesignerFont;

    // Replaces the page with the one in `text`. A read that stops at an
    // error keeps what was read before it, but the page then refuses to
    // generate (a half page must never replace a file).
    TWebReadResult Read(const QString &text);
    // Reads a page file, keeping its encoding and line ends for Generate.
    TWebReadResult LoadFile(const QString &fileName);
    const TWebReadResult &LastRead() const { return m_read; }

    TextEncoding Encoding = TextEncoding::Utf8;
    bool Utf8Bom = false;
    LineEnd LineEnds = LineEnd::CrLf;

    // The page text: the text read, with changed components written anew
    // and new ones added; a new line ends with LineEnds. Nothing (and
    // `error`) after a failed read.
    std::optional<QString> Generate(QString *error = nullptr) const;
    // The IDs of the changed components whose several lines of source the
    // generator lays out anew (their indentation changes).
    QStringList RelaidComponents() const;
    // The page text as the file holds it (encoding, byte-order mark).
    std::optional<QByteArray> GenerateBytes(QString *error = nullptr) const;

    // Parts and top-level components, in page order.
    const std::vector<std::unique_ptr<TWebObject>> &Entries() const { return m_entries; }
    std::vector<TWebObject *> Parts() const;
    std::vector<TWebObject *> Components() const;
    // Every object with an ID: components and their children.
    std::vector<TWebObject *> AllObjects() const;
    TWebObject *FindById(const QString &id) const;

    // A new component of a registered class, placed before the form's end
    // (at the end of the page when it has none), with a free ID ("Label1").
    TWebObject *AddComponent(const QString &className, QString *error = nullptr);
    // Puts a component made elsewhere (pasted) before the form's end, as
    // AddComponent does; nothing for parts and child-only objects.
    TWebObject *InsertComponent(std::unique_ptr<TWebObject> component);
    bool RemoveComponent(TWebObject *component);
    // The designer's name for a new component: the class name without its
    // leading "T" and the smallest number from 1 that no object's ID uses
    // ("WebLabel1").
    QString UniqueDesignerName(const QString &className) const;

    // Sets a property from its text. An ID must be an identifier, unique on
    // the page (without regard to case).
    bool SetProperty(TWebObject &object, const QString &propertyName, const QString &text, QString *error = nullptr);

    void Clear();

    // The text of a new page (the ten lines), with the given line ends.
    static QString NewPageText(LineEnd lineEnd = LineEnd::CrLf);
    // The layout of the generated lines (`tail`: what each line that does
    // not end inside an element's content gets at its end).
    static QStringList LayOutLines(const QStringList &lines, const QString &tail = QStringLiteral("  "));

private:
    // Whether the entry is written as the text it was read from.
    bool Unchanged(const TWebObject *entry) const;
    QString GenerateText(QStringList *relaid) const;

    std::vector<std::unique_ptr<TWebObject>> m_entries;
    TWebReadResult m_read;
    TWebPageSource m_source;
};

// The reader (a single-pass scanner): fills `entries` from `text`, and
// `source` (when given) with where each top-level entry stood.
TWebReadResult ReadWebPage(const QString &text, const TWebFont &designerFont,
                           std::vector<std::unique_ptr<TWebObject>> &entries, TWebPageSource *source = nullptr);

// The default font of the designer's font boxes.
TWebFont DefaultDesignerFont();

} // namespace vorn
