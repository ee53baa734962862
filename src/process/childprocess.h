#pragma once
// A child process whose standard output and standard error are read line by
// line. One object serves one start: created, started, read until its output
// ends, waited for, destroyed.

#include "core/error.h"
#include "process/linesplitter.h"
#include "process/pipestream.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>

namespace vorn {

class EChildProcessException : public VornError
{
public:
    using VornError::VornError;
};

class TChildProcess
{
public:
    explicit TChildProcess(bool redirectInput) : m_redirectInput(redirectInput) {}
    virtual ~TChildProcess() = default;
    TChildProcess(const TChildProcess &) = delete;
    TChildProcess &operator=(const TChildProcess &) = delete;

    // NAME=value overrides for the next start; emptied by each start. When
    // empty at the start, the child gets the entry VORN=Vorn Studio v0.70.
    QStringList Environment;

    // Splits the command line into program and arguments and starts the
    // program without a shell, in `folder` (the current folder when empty).
    // Raises EChildProcessException "Erro: <message> (<command line>)".
    virtual void Execute(const QString &commandLine, const QString &folder = {}) = 0;
    // Waits for the end of the child and returns its exit code. Raises
    // EChildProcessException with the system's message when there is no
    // child to wait for (it did not start).
    virtual int WaitFor() = 0;
    // Ends the child: asks it to terminate, kills it when it is still running
    // a second later. Returns at once; reading and waiting see the end.
    virtual void Terminate() = 0;

    // Called while reading and waiting; returning true ends the child (Terminate).
    std::function<bool()> cancelRequested;

    // The output pipe is closed and every line has been read.
    bool Eof() const;
    // Next line of the output, without its line end; blocks until a line is
    // complete or the output ends. At the end an empty line is returned.
    QByteArray ReadOutputLine();

    TPipeStream *InputStream() const { return m_input.get(); }
    TPipeStream *OutputStream() const { return m_output.get(); }
    bool RedirectInput() const { return m_redirectInput; }
    // The environment given to the last start.
    const QStringList &EnvironmentBlock() const { return m_block; }

protected:
    bool m_redirectInput;
    QStringList m_block;
    std::unique_ptr<TPipeStream> m_input;
    std::unique_ptr<TPipeStream> m_output;

private:
    TLineSplitter m_splitter;
    QList<QByteArray> m_ready;
};


} // namespace vorn
