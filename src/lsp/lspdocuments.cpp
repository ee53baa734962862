/*
 * Holds the texts an editor has open and converts between offsets in them and protocol positions.
 * The free functions find lines by scanning from the text's start. TLspLineIndex keeps the offset
 * where each line starts, 0 first and one more after each "\n", and gives the same answers by
 * lookup. TLspDocuments maps each path to its text, the editor's version, an index of that text
 * and a revision drawn from one counter shared by all documents.
 */
#include "lsp/lspdocuments.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>
#include <algorithm>

namespace vorn {

// A line past the last gives the text's end; a character is clamped to its line without a closing
// \r: in "ab\r\ncd", {0, 5} gives 2 and {1, 1} gives 5.
qsizetype LspOffsetOf(const QString &text, TLspPosition position)
{
    qsizetype offset = 0;
    for (int line = 0; line < position.line; ++line) {
        const qsizetype end = text.indexOf(u'\n', offset);
        if (end < 0)
            return text.size();
        offset = end + 1;
    }
    qsizetype lineEnd = text.indexOf(u'\n', offset);
    if (lineEnd < 0)
        lineEnd = text.size();
    else if (lineEnd > offset && text.at(lineEnd - 1) == u'\r')
        --lineEnd;
    return std::min(offset + std::max(0, position.character), lineEnd);
}

TLspPosition LspPositionOf(const QString &text, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    TLspPosition p;
    qsizetype lineStart = 0;
    // An offset at a "\n" still counts on the line that "\n" ends: offset 3 of "ab\r\ncd" is {0,
    // 3}.
    for (qsizetype i = text.indexOf(u'\n'); i >= 0 && i < offset; i = text.indexOf(u'\n', i + 1)) {
        ++p.line;
        lineStart = i + 1;
    }
    p.character = int(offset - lineStart);
    return p;
}

TLspPosition LspPositionFrom(const QJsonObject &position)
{
    // Missing or non-numeric fields read as 0.
    return {position.value(QLatin1String("line")).toInt(), position.value(QLatin1String("character")).toInt()};
}

QJsonObject LspPositionJson(int line, int character)
{
    return {{QStringLiteral("line"), line}, {QStringLiteral("character"), character}};
}

QJsonObject LspRangeJson(int line, int startCharacter, int endLine, int endCharacter)
{
    return {{QStringLiteral("start"), LspPositionJson(line, startCharacter)},
            {QStringLiteral("end"), LspPositionJson(endLine, endCharacter)}};
}

QString LspLineOf(const QString &text, int line)
{
    const qsizetype start = LspOffsetOf(text, {line, 0});
    if (line > 0 && (start == 0 || text.at(start - 1) != u'\n'))
        return {}; // there is no such line
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0)
        end = text.size();
    if (end > start && text.at(end - 1) == u'\r')
        --end;
    return text.mid(start, end - start);
}

TLspLineIndex::TLspLineIndex(QStringView text)
{
    // m_starts already holds 0, so n line ends give n + 1 lines and an empty text has one line.
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1))
        m_starts.push_back(i + 1);
}

qsizetype TLspLineIndex::OffsetOf(QStringView text, TLspPosition position) const
{
    const int line = std::max(0, position.line);
    if (line >= LineCount())
        return text.size();
    const qsizetype offset = m_starts[size_t(line)];
    qsizetype lineEnd = text.size();
    if (line + 1 < LineCount()) {
        lineEnd = m_starts[size_t(line) + 1] - 1; // at its "\n"
        if (lineEnd > offset && text.at(lineEnd - 1) == u'\r')
            --lineEnd;
    }
    return std::min(offset + std::max(0, position.character), lineEnd);
}

TLspPosition TLspLineIndex::PositionOf(QStringView text, qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    // The lines that start at the offset or before it (the first always does).
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    const int line = int(after - m_starts.begin()) - 1;
    return {line, int(offset - m_starts[size_t(line)])};
}

QStringView TLspLineIndex::Line(QStringView text, int line) const
{
    line = std::max(0, line);
    if (line >= LineCount())
        return {};
    const qsizetype start = m_starts[size_t(line)];
    qsizetype end = line + 1 < LineCount() ? m_starts[size_t(line) + 1] - 1 : text.size();
    if (end > start && text.at(end - 1) == u'\r')
        --end;
    return text.sliced(start, end - start);
}

void TLspLineIndex::Replaced(QStringView text, qsizetype start, qsizetype removed, qsizetype inserted)
{
    // Lines that started inside the removed units go, those after move by
    // the difference, and each "\n" inserted starts one.
    const auto first = std::upper_bound(m_starts.begin(), m_starts.end(), start);
    // upper_bound keeps a line starting exactly at `start`, whose "\n" lies before the removed
    // units, and drops one starting at start + removed, whose "\n" was the last removed unit. In
    // "ab\ncd\nef" (starts 0, 3, 6), replacing "b\nc" at 1 with "X\nY\nZ" erases 3, adds 3 and 5,
    // and moves 6 by 2 to 8.
    const auto last = std::upper_bound(first, m_starts.end(), start + removed);
    std::vector<qsizetype> added;
    const QStringView insertedText = text.sliced(start, inserted);
    for (qsizetype i = insertedText.indexOf(u'\n'); i >= 0; i = insertedText.indexOf(u'\n', i + 1))
        added.push_back(start + i + 1);
    const qsizetype delta = inserted - removed;
    const auto at = m_starts.erase(first, last);
    const auto tail = m_starts.insert(at, added.begin(), added.end()) + qsizetype(added.size());
    for (auto i = tail; i != m_starts.end(); ++i)
        *i += delta;
}

QString LspPathOf(const QString &uri)
{
    const QUrl url(uri);
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).absoluteFilePath();
    // A bare path is taken as it is; any other scheme names no file of ours.
    if (uri.startsWith(u'/'))
        return QFileInfo(uri).absoluteFilePath();
    return {};
}

QString LspUriOf(const QString &path)
{
    // toEncoded percent-encodes, so the result is ASCII and fromLatin1 keeps it exactly.
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
}

void TLspDocuments::Open(const QString &path, const QString &text, int version)
{
    // A path already open is replaced, with a new index and a new revision.
    m_documents.insert(path, {text, version, TLspLineIndex(text), ++m_revisions});
}

bool TLspDocuments::Change(const QString &path, const QJsonArray &changes, int version, QString *error)
{
    auto it = m_documents.find(path);
    if (it == m_documents.end()) {
        if (error)
            *error = QStringLiteral("The document is not open: %1").arg(path);
        return false;
    }
    // Every event is looked at before any is applied: then the text is
    // changed in place, never copied whole for one typed key.
    for (const QJsonValue &value : changes) {
        if (!value.toObject().value(QLatin1String("text")).isString()) {
            if (error)
                *error = QStringLiteral("A change without its text.");
            return false;
        }
    }
    Document &d = *it;
    for (const QJsonValue &value : changes) {
        const QJsonObject change = value.toObject();
        const QString replacement = change.value(QLatin1String("text")).toString();
        if (!change.contains(QLatin1String("range"))) {
            // A whole-text event rebuilds the index from scratch; the events after it in the same
            // call apply to this new text.
            d.text = replacement;
            d.lines = TLspLineIndex(d.text);
            continue;
        }
        const QJsonObject range = change.value(QLatin1String("range")).toObject();
        qsizetype start = d.lines.OffsetOf(d.text, LspPositionFrom(range.value(QLatin1String("start")).toObject()));
        qsizetype end = d.lines.OffsetOf(d.text, LspPositionFrom(range.value(QLatin1String("end")).toObject()));
        // Positions beyond the text are clamped by OffsetOf, and a reversed range is turned round,
        // so the removed count is never negative.
        if (end < start)
            std::swap(start, end);
        // Room for the keys that follow, not the doubling a growing string takes.
        if (const qsizetype needed = d.text.size() - (end - start) + replacement.size(); needed > d.text.capacity())
            d.text.reserve(needed + needed / 16);
        d.text.replace(start, end - start, replacement);
        // Replaced reads the inserted units from the text, so it must run after replace.
        d.lines.Replaced(d.text, start, end - start, replacement.size());
    }
    d.version = version;
    // The revision grows once per call, however many events the call held.
    d.revision = ++m_revisions;
    return true;
}

void TLspDocuments::Close(const QString &path)
{
    m_documents.remove(path);
}

const TLspDocuments::Document *TLspDocuments::Find(const QString &path) const
{
    auto it = m_documents.constFind(path);
    // The pointer points into the hash, so it is not kept across an Open or a Close.
    return it == m_documents.constEnd() ? nullptr : &*it;
}

} // namespace vorn
