#pragma once
// The formatter of Harbour sources: indentation of bodies and blocks,
// continued lines, blanks around operators, after commas and inside
// brackets, case of keywords and of the file's own functions, blank lines
// between routines, trailing blanks. It works on the bytes (the file's
// code page and line ends stay as they are) and never changes what the
// compiler reads: strings, comments, TEXT and BEGINDUMP bodies are left
// alone, and so is every statement whose text the preprocessor turns into
// a string (asked of the preprocessor, with the rules of std.ch, of the
// headers and of the file). What it cannot read (a block with no end, a
// string with no end) stays as written, with a diagnostic.
//
// The window and the language server call Format with a buffer and,
// optionally, a range of lines; `vorn format` calls it per file.

#include "codemodel/preprocessor.h"
#include "format/formatoptions.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace vorn {

struct TFormatDiagnostic
{
    int Line = 0; // 0-based
    QString Message;
};

// Lines [FirstLine, FirstLine + LineCount) of the source replaced by Text
// (whole lines with their line ends).
struct TFormatEdit
{
    int FirstLine = 0;
    int LineCount = 0;
    QByteArray Text;
};

struct TFormatResult
{
    QByteArray Text;
    std::vector<TFormatEdit> Edits; // in order, not overlapping
    std::vector<TFormatDiagnostic> Diagnostics;
    bool Changed() const { return !Edits.empty(); }
};

struct TFormatRange
{
    int FirstLine = -1; // 0-based, both ends included; -1: the whole text
    int LastLine = -1;
};

class TFormatter
{
public:
    // The preprocessor's options give the include folders, the defines and
    // the compiler's include folder (std.ch); without it, command lines the
    // formatter does not know keep their blanks.
    TFormatter(const TFormatOptions &options, const TPPOptions &preprocessor = TPPOptions(), bool usePreprocessor = true);
    ~TFormatter();
    TFormatter(const TFormatter &) = delete;
    TFormatter &operator=(const TFormatter &) = delete;

    // `codePage` names the bytes' encoding ("UTF-8", "windows-1252"...):
    // the formatter works on bytes and writes back the ones it read, so the
    // name only matters to the diagnostics' texts.
    TFormatResult Format(const QString &fileName, const QByteArray &bytes, const TFormatRange &range = {},
                         const QByteArray &codePage = QByteArray());

    const TFormatOptions &Options() const;
    void SetOptions(const TFormatOptions &options);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// One text, once.
TFormatResult FormatSource(const QString &fileName, const QByteArray &bytes, const TFormatOptions &options,
                           const TPPOptions &preprocessor = TPPOptions(), const TFormatRange &range = {});

} // namespace vorn
