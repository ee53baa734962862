#pragma once
// One end of a child's standard pipes: reads its output or writes its input.

#include <QtGlobal>
#include <functional>

class QIODevice;

namespace vorn {

class TPipeStream
{
public:
    // `waitForData` blocks (keeping the event loop of the calling thread
    // running) until data can be read; it returns false when the writer has
    // closed its end and nothing more will come.
    TPipeStream(QIODevice *device, std::function<bool()> waitForData = {});

    // Up to `count` bytes; 0 once the writer has closed its end (the stream
    // then forgets its device). A failing read raises EChildProcessException
    // with "ReadFile:" and the system's message.
    qint64 Read(char *buffer, qint64 count);
    // Writes all bytes; false when the stream has no device any more.
    bool Write(const char *data, qint64 count);
    bool HasHandle() const { return m_device != nullptr; }
    void Forget() { m_device = nullptr; }

private:
    QIODevice *m_device;
    std::function<bool()> m_waitForData;
};

} // namespace vorn
