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
    };

    void Open(const QString &path, const QString &text, int version);
    // Applies the change events of one didChange in order; false (the text
    // as it was before the call) when an event is malformed.
    bool Change(const QString &path, const QJsonArray &changes, int version, QString *error);
    void Close(const QString &path);
    const Document *Find(const QString &path) const;
    QStringList Paths() const { return m_documents.keys(); }

private:
    QHash<QString, Document> m_documents;
};

} // namespace vorn
