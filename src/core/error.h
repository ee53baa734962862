#pragma once
// The program's error type: its text is the message the user sees. Engines
// throw it; commands and dialogs catch it and show it through the user prompt.

#include <QString>
#include <exception>

namespace vorn {

class VornError : public std::exception
{
public:
    explicit VornError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace vorn
