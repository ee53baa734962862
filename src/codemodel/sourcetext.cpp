/*
 * Reads source text for the code model and converts between its byte columns and editor columns.
 * Input larger than kMaxSourceBytes is refused. Otherwise the encoding is detected, and the text
 * is handed on as UTF-8 whatever the file's own encoding. Utf16Column and ByteColumn map 1-based
 * columns between a UTF-8 line and UTF-16 units, and TTextLines gives each line's UTF-8 form on
 * demand.
 */
#include "codemodel/sourcetext.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vorn {

TSourceText SourceTextFromBytes(const QByteArray &bytes, bool oem)
{
    TSourceText out;
    // The size is checked before any decoding; on error, Utf8 stays empty.
    if (qint64(bytes.size()) > kMaxSourceBytes) {
        out.Error = QCoreApplication::translate("vorn::SourceText", "Arquivo grande demais para a análise do código (mais de 16 MB)");
        return out;
    }
    out.Encoding = TextEncodingOf(bytes, oem);
    if (out.Encoding == TextEncoding::Utf8) {
        // Valid UTF-8 is passed on as is, minus a leading UTF-8 byte order mark, so the model's
        // columns count the file's own bytes.
        out.Utf8 = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    } else {
        // Any other encoding is decoded and then re-encoded, so the byte columns count the UTF-8
        // text rather than the file.
        out.Utf8 = DecodeBytes(bytes, out.Encoding).toUtf8();
    }
    return out;
}

TSourceText ReadSourceText(const QString &path, const TOemFileRule &oemFile)
{
    TSourceText out;
    const QFileInfo info(path);
    if (!info.exists()) {
        out.Error = QCoreApplication::translate("vorn::SourceText", "Arquivo não encontrado: %1").arg(path);
        return out;
    }
    if (info.size() > kMaxSourceBytes) {
        out.Error = QCoreApplication::translate("vorn::SourceText", "Arquivo grande demais para a análise do código (mais de 16 MB): %1").arg(path);
        return out;
    }
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, kMaxSourceBytes, info.size())) {
        out.Error = QCoreApplication::translate("vorn::SourceText", "Não foi possível ler o arquivo: %1").arg(path);
        return out;
    }
    // An empty rule means no file is read in the OEM code page; the path is added to any error so
    // the message names the file.
    out = SourceTextFromBytes(bytes, oemFile && oemFile(path));
    if (!out.Ok())
        out.Error += QStringLiteral(": ") + path;
    return out;
}

// Counts the characters before the byte column, skipping continuation bytes. For 'éx', byte column
// 3 gives UTF-16 column 2, and a four-byte character adds two units.
int Utf16Column(QByteArrayView utf8Line, int byteColumn)
{
    int units = 0;
    const qsizetype end = std::min<qsizetype>(qsizetype(byteColumn) - 1, utf8Line.size());
    for (qsizetype i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(utf8Line[i]);
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1; // four-byte characters are surrogate pairs
    }
    // Columns past the line's end add one unit per byte: on 'ab', byte column 5 gives UTF-16
    // column 5.
    return units + 1 + int(std::max<qsizetype>(0, qsizetype(byteColumn) - 1 - end));
}

// Steps over whole characters, using the lead byte for their length, until the UTF-16 count is
// reached: on 'éx', UTF-16 column 2 gives byte column 3.
int ByteColumn(QByteArrayView utf8Line, int utf16Column)
{
    int units = 0;
    qsizetype i = 0;
    while (i < utf8Line.size() && units < utf16Column - 1) {
        const auto c = static_cast<unsigned char>(utf8Line[i]);
        const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    // min stops a character cut off by the line's end from pushing past its size; units still
    // missing are added one byte each.
    return int(std::min(i, utf8Line.size())) + 1 + std::max(0, utf16Column - 1 - units);
}

// Only splits the text here; a line's UTF-8 is made by Utf8 the first time it is asked for, and
// m_done records that.
TTextLines::TTextLines(const QString &text)
    : m_lines(text.split(u'\n')), m_utf8(size_t(m_lines.size())), m_done(size_t(m_lines.size()))
{
    for (QString &l : m_lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
}

QByteArray TTextLines::Utf8(int line)
{
    if (line < 0 || line >= Count())
        return {};
    if (!m_done[size_t(line)]) {
        m_utf8[size_t(line)] = m_lines.at(line).toUtf8();
        m_done[size_t(line)] = true;
    }
    return m_utf8[size_t(line)];
}

} // namespace vorn
