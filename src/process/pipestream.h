#pragma once
// One end of a child's standard pipes: reads its output or writes its input.

#include <QtGlobal>
#include <functional>

namespace vorn {

class TPipeStream
{
public:
    // `fd` is the parent's end of the pipe; its owner closes it. For the
    // output, `waitForData` blocks until the pipe can be read (data or its
    // end); it returns false when nothing more will come although the pipe
    // is still open (the child has ended and left it to a process it started).
    TPipeStream(int fd, std::function<bool()> waitForData = {});

    // Up to `count` bytes; 0 once the writer has closed its end (the stream
    // then forgets its pipe). A failing read raises EChildProcessException
    // with "ReadFile:" and the system's message.
    qint64 Read(char *buffer, qint64 count);
    // Writes all bytes; false when the stream has no pipe any more or the
    // reader has gone.
    bool Write(const char *data, qint64 count);
    bool HasHandle() const { return m_fd >= 0; }
    void Forget() { m_fd = -1; }

private:
    int m_fd;
    std::function<bool()> m_waitForData;
};

} // namespace vorn
