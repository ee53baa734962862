#pragma once
// The Language Server Protocol over two descriptors (standard input and
// output for `vorn lsp`): JSON-RPC messages framed with Content-Length. The
// engines are the editor's: the source parser's symbols for completion,
// hints, hover, definitions and outlines, the installed Harbour's
// reference, the symbol references for find references and rename, and
// the real compiler with the message parser for diagnostics.

#include "lsp/lspdocuments.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vorn {

// What the server works on: every source of the project, or every .prg,
// .ch, .c and .h under the workspace folders.
struct TLspWorkspace
{
    QStringList folders;
    QString projectFile;
    QStringList projectFiles;
    // The compiler definition of the project (which API list applies).
    QString definitionFile;
    // The Harbour compiler for diagnostics, its include folders and defines.
    QString harbour;
    QStringList includeFolders;
    QStringList defines;
    // The C compiler for C files' diagnostics ("cc" when empty).
    QString cCompiler;
};

class TLspServer
{
public:
    // Fills in what a project gives (files, definition, compiler, include
    // folders, defines); false with the reason when it cannot be opened.
    using ProjectOpener = std::function<bool(const QString &projectFile, TLspWorkspace &workspace, QString *error)>;

    TLspServer(int in, int out, ProjectOpener openProject);
    ~TLspServer();

    // Serves until `exit` or the end of the input. 0 after shutdown and
    // exit, 1 otherwise (as the protocol asks).
    int Run();

    // How many request ids are kept for cancels: those of requests queued
    // or running, and a few cancels that came before their request.
    int CancelBookkeeping() const;
    // How long a compile for diagnostics may take (a minute).
    void SetCompileTimeout(int ms);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vorn
