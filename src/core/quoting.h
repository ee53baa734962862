#pragma once
// Quoting of names and arguments for the command lines the build runs and
// records: the batch file (cmd), the shell script (sh) and the command
// splitter that starts the build's children.

#include <QString>

namespace vorn {

// A name inserted into a recorded batch line: in double quotes, with "%"
// doubled and every quote doubled (the quoting state stays closed around it)
// and line breaks made blanks, so no name can end the quoting or the line.
QString QuoteBatchName(const QString &name);
// Text after "echo": the characters cmd would act on (& | < > ^ %) escaped.
QString EscapeBatchEcho(const QString &text);
// One argument of a recorded batch line: as it stands when cmd would read it
// as one plain word, otherwise quoted as QuoteBatchName quotes.
QString BatchArgument(const QString &argument);
// One argument for sh: as it stands when it holds only characters sh takes
// literally, otherwise in single quotes (a quote inside written '\'').
QString QuoteShellArg(const QString &argument);
// One argument for the command splitter the build's commands go through:
// in double quotes, a quote inside written as three quotes.
QString QuoteCommandArg(const QString &argument);

} // namespace vorn
