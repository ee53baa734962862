#pragma once
// One running IDE per user: a second start hands its command line to the
// first through a local socket that only this user can reach, and ends.

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <optional>

class QLocalServer;

namespace vorn {

// The socket's name: in the user's runtime folder, named after the user id.
QString SingleInstanceSocketName();

// The parameters as they travel: each one with its length, so a name may
// hold any character, a line feed included. Decoding also takes an older
// instance's form (names joined by line feeds); none for a payload that
// does not parse.
QByteArray EncodeHandOver(const QStringList &parameters);
std::optional<QStringList> DecodeHandOver(const QByteArray &payload);

// Sends `parameters` to a running instance and waits for its answer. True
// when one took them (this process should end); false when none runs or it
// does not answer within `timeoutMs` (this process starts normally).
bool HandOverToRunningInstance(const QStringList &parameters, int timeoutMs = 3000,
                               const QString &socketName = SingleInstanceSocketName());

class TSingleInstanceServer : public QObject
{
    Q_OBJECT
public:
    explicit TSingleInstanceServer(QObject *parent = nullptr);
    // Starts listening; a socket left behind by a crashed instance is replaced.
    bool Listen(const QString &socketName = SingleInstanceSocketName());
    QString ErrorString() const;

Q_SIGNALS:
    // The parameters a second start handed over.
    void handOver(const QStringList &parameters);

private:
    QLocalServer *m_server;
};

} // namespace vorn
