/*
 * Writes a JSON-RPC answer to a file descriptor without ever holding its whole text.
 * TLspAnswerWriter appends each bit of text to a buffer, and piece() sends the buffer once it
 * holds 64 KiB, counting the bytes as they go; a writer with a negative descriptor only counts.
 * WriteLspAnswer builds the same message twice from one lambda: first on a counting writer to get
 * the Content-Length header, then on a writer bound to the descriptor.
 */
#include "lsp/lspanswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cerrno>
#include <charconv>
#include <unistd.h>

namespace vorn {

namespace {

constexpr qsizetype kPieceBytes = 64 * 1024;

// A short write is continued from where it stopped and EINTR is retried; any other error, or a
// write of nothing, gives false.
bool writeAll(int fd, const char *data, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

void TLspAnswerWriter::Raw(const char *text)
{
    m_buffer.append(text);
    piece();
}

void TLspAnswerWriter::Raw(const QByteArray &text)
{
    m_buffer.append(text);
    piece();
}

void TLspAnswerWriter::Number(qint64 n)
{
    char digits[24];
    // A qint64 needs at most 20 characters (sign and 19 digits), so 24 is room enough; ptr minus
    // the start is the length, e.g. 3 for -42.
    m_buffer.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    piece();
}

void TLspAnswerWriter::Value(const QJsonValue &value)
{
    // QJsonDocument writes only arrays and objects, so the value goes in a one-element array and
    // its first and last bytes are dropped: ["a"] gives "a".
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    m_buffer.append(array.constData() + 1, array.size() - 2); // without the brackets
    piece();
}

void TLspAnswerWriter::String(const QString &text)
{
    Value(QJsonValue(text));
}

void TLspAnswerWriter::Range(int line, int character, int endLine, int endCharacter)
{
    m_buffer.append("{\"end\":{\"character\":");
    Number(endCharacter);
    m_buffer.append(",\"line\":");
    Number(endLine);
    m_buffer.append("},\"start\":{\"character\":");
    Number(character);
    m_buffer.append(",\"line\":");
    Number(line);
    m_buffer.append("}}");
    piece();
}

void TLspAnswerWriter::piece()
{
    if (m_buffer.size() < kPieceBytes)
        return;
    // Once a write has failed, m_ok stays false and the && skips every later write, while the
    // length keeps counting.
    if (m_fd >= 0)
        m_ok = m_ok && writeAll(m_fd, m_buffer.constData(), m_buffer.size());
    m_length += m_buffer.size();
    m_buffer.clear();
}

bool TLspAnswerWriter::Finish()
{
    if (m_fd >= 0 && !m_buffer.isEmpty())
        m_ok = m_ok && writeAll(m_fd, m_buffer.constData(), m_buffer.size());
    m_length += m_buffer.size();
    m_buffer.clear();
    return m_ok;
}

bool WriteLspAnswer(int fd, const QJsonValue &id, const std::function<void(TLspAnswerWriter &)> &result)
{
    // {"id":...,"jsonrpc":"2.0","result":...}
    const auto message = [&](TLspAnswerWriter &w) {
        w.Raw("{\"id\":");
        w.Value(id);
        w.Raw(",\"jsonrpc\":\"2.0\",\"result\":");
        result(w);
        w.Raw("}");
    };
    // `result` must write the same text on both passes, or the header's length does not match the
    // bytes sent.
    TLspAnswerWriter counter(-1);
    message(counter);
    counter.Finish();
    const QByteArray header = "Content-Length: " + QByteArray::number(counter.Length()) + "\r\n\r\n";
    if (!writeAll(fd, header.constData(), header.size()))
        return false;
    TLspAnswerWriter writer(fd);
    message(writer);
    return writer.Finish();
}

} // namespace vorn
