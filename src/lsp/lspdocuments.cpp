#include "lsp/lspdocuments.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>

namespace vorn {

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
    for (qsizetype i = text.indexOf(u'\n'); i >= 0 && i < offset; i = text.indexOf(u'\n', i + 1)) {
        ++p.line;
        lineStart = i + 1;
    }
    p.character = int(offset - lineStart);
    return p;
}

TLspPosition LspPositionFrom(const QJsonObject &position)
{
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
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
}

void TLspDocuments::Open(const QString &path, const QString &text, int version)
{
    m_documents.insert(path, {text, version});
}

bool TLspDocuments::Change(const QString &path, const QJsonArray &changes, int version, QString *error)
{
    auto it = m_documents.find(path);
    if (it == m_documents.end()) {
        if (error)
            *error = QStringLiteral("The document is not open: %1").arg(path);
        return false;
    }
    QString text = it->text;
    for (const QJsonValue &value : changes) {
        const QJsonObject change = value.toObject();
        if (!change.value(QLatin1String("text")).isString()) {
            if (error)
                *error = QStringLiteral("A change without its text.");
            return false;
        }
        const QString replacement = change.value(QLatin1String("text")).toString();
        if (!change.contains(QLatin1String("range"))) {
            text = replacement;
            continue;
        }
        const QJsonObject range = change.value(QLatin1String("range")).toObject();
        qsizetype start = LspOffsetOf(text, LspPositionFrom(range.value(QLatin1String("start")).toObject()));
        qsizetype end = LspOffsetOf(text, LspPositionFrom(range.value(QLatin1String("end")).toObject()));
        if (end < start)
            std::swap(start, end);
        text.replace(start, end - start, replacement);
    }
    it->text = text;
    it->version = version;
    return true;
}

void TLspDocuments::Close(const QString &path)
{
    m_documents.remove(path);
}

const TLspDocuments::Document *TLspDocuments::Find(const QString &path) const
{
    auto it = m_documents.constFind(path);
    return it == m_documents.constEnd() ? nullptr : &*it;
}

} // namespace vorn
