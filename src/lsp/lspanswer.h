#pragma once
// Answers of the language server written as JSON text in pieces, for
// results that grow with the document (an outline, the uses of a name): no
// JSON object is made per entry and the whole text is never held. The text
// is what QJsonDocument writes for the same message (keys in their order,
// strings escaped alike), so a client sees no difference.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <functional>

namespace vorn {

class TLspAnswerWriter
{
public:
    // Counts only (fd < 0), or writes to `fd` in pieces.
    explicit TLspAnswerWriter(int fd) : m_fd(fd) {}

    void Raw(const char *text);
    void Raw(const QByteArray &text);
    void Number(qint64 n);
    void String(const QString &text);
    // A value as QJsonDocument writes it.
    void Value(const QJsonValue &value);
    // {"end":{"character":c2,"line":l2},"start":{"character":c1,"line":l1}}
    void Range(int line, int character, int endLine, int endCharacter);

    // What is still held goes out; false when writing failed.
    bool Finish();
    qint64 Length() const { return m_length + m_buffer.size(); }

private:
    void piece();

    int m_fd;
    QByteArray m_buffer;
    qint64 m_length = 0;
    bool m_ok = true;
};

// Writes the answer to `id` whose result `result` writes: the framing
// header, then the message in pieces. `result` runs twice (first for the
// length). False when nobody reads any more.
bool WriteLspAnswer(int fd, const QJsonValue &id, const std::function<void(TLspAnswerWriter &)> &result);

} // namespace vorn
