#pragma once
// A web page file: its parts (raw markup, the form's start and end tags)
// and components in page order, read from the page text and generated back.
//
// Reading keeps every part where it stood among the components; generating
// lays the lines out again but never touches element content or the inside
// of <pre>, <textarea>, <script> and <style>. A page read and generated once
// is a fixed point: generating it again changes no byte.

#include "core/text.h"
#include "webdesign/webcomponents.h"

#include <optional>

namespace vorn {

struct TWebReadResult
{
    bool ok = true;
    int line = 0; // 1-based, where the read stopped
    QString message;
    // "[Lin: n] message".
    QString Text() const;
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

    // The page text, every line ended by LineEnds. Nothing (and `error`)
    // after a failed read.
    std::optional<QString> Generate(QString *error = nullptr) const;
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
    // The layout of the generated lines.
    static QStringList LayOutLines(const QStringList &lines);

private:
    std::vector<std::unique_ptr<TWebObject>> m_entries;
    TWebReadResult m_read;
};

// The reader (a single-pass scanner): fills `entries` from `text`.
TWebReadResult ReadWebPage(const QString &text, const TWebFont &designerFont,
                           std::vector<std::unique_ptr<TWebObject>> &entries);

// The default font of the designer's font boxes.
TWebFont DefaultDesignerFont();

} // namespace vorn
