#pragma once
// The texts of the files an editor has open, as the Language Server
// Protocol changes them: whole texts, or ranges replaced (positions are a
// line and a character counted in UTF-16 code units, which is what a
// QString counts). A position beyond its line or beyond the text is taken
// as the nearest end, as the protocol asks.

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace vorn {

struct TLspPosition
{
    int line = 0;
    int character = 0;
};

// The offset in `text` of a protocol position (clamped to the text).
qsizetype LspOffsetOf(const QString &text, TLspPosition position);
// The protocol position of an offset.
TLspPosition LspPositionOf(const QString &text, qsizetype offset);
TLspPosition LspPositionFrom(const QJsonObject &position);
QJsonObject LspPositionJson(int line, int character);
QJsonObject LspRangeJson(int line, int startCharacter, int endLine, int endCharacter);

// The line `line` (0-based) of `text`, without its line end.
QString LspLineOf(const QString &text, int line);

// Where the lines of a text start, so that offsets and positions convert
// without reading the text from its start each time. The answers are those
// of LspOffsetOf, LspPositionOf and LspLineOf for the text the index was
// made of (and kept up to date with Replaced).
class TLspLineIndex
{
public:
    TLspLineIndex() = default;
    explicit TLspLineIndex(QStringView text);

    int LineCount() const { return int(m_starts.size()); }
    qsizetype OffsetOf(QStringView text, TLspPosition position) const;
    TLspPosition PositionOf(QStringView text, qsizetype offset) const;
    // The line without its line end; empty when there is no such line.
    QStringView Line(QStringView text, int line) const;
    // `text` is what the indexed text became when `removed` units at
    // `start` were replaced by `inserted` units.
    void Replaced(QStringView text, qsizetype start, qsizetype removed, qsizetype inserted);

private:
    std::vector<qsizetype> m_starts{0};
};

// file:// addresses and local paths.
QString LspPathOf(const QString &uri);
QString LspUriOf(const QString &path);

class TLspDocuments
{
public:
    struct Document
    {
        QString text;
        int version = 0;
        TLspLineIndex lines; // of `text`
        // Counts every change (the editor's version numbers need not grow).
        quint64 revision = 0;
    };

    void Open(const QString &path, const QString &text, int version);
    // Applies the change events of one didChange in order, in place (the
    // text is not copied); false (the text as it was before the call) when
    // an event is malformed.
    bool Change(const QString &path, const QJsonArray &changes, int version, QString *error);
    void Close(const QString &path);
    const Document *Find(const QString &path) const;
    QStringList Paths() const { return m_documents.keys(); }

private:
    QHash<QString, Document> m_documents;
    quint64 m_revisions = 0;
};

} // namespace vorn
