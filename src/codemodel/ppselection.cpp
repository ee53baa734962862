/*
 * Cuts the expansion of a span of main-file lines out of a whole preprocessor run. The token map
 * gives the output lines that hold a token of those lines. One walk over the output text then
 * copies just those lines, without their carriage returns, and the run's diagnostics placed on the
 * span are added.
 */
#include "codemodel/ppselection.h"

#include <set>

namespace vorn {

TPPSelection PPOutputOfLines(const TPPResult &result, int firstLine, int lastLine)
{
    TPPSelection selection;
    // The output lines holding a token of the lines asked for.
    std::set<int> outLines;
    for (const TPPMapEntry &entry : result.Map)
        if (entry.File == 0 && entry.Line >= firstLine && entry.Line <= lastLine)
            outLines.insert(entry.OutLine);
    int line = 1;
    qsizetype start = 0;
    auto wanted = outLines.begin();
    // start reaches Text.size() after a final line end, so the empty line after it still counts as
    // a line the set may ask for.
    while (wanted != outLines.end() && start <= result.Text.size()) {
        qsizetype end = result.Text.indexOf('\n', start);
        if (end < 0)
            end = result.Text.size();
        if (line == *wanted) {
            QByteArray text = result.Text.mid(start, end - start);
            if (text.endsWith('\r'))
                text.chop(1);
            selection.Text += text + '\n';
            ++wanted;
        }
        start = end + 1;
        ++line;
    }
    const QString main = result.Files.isEmpty() ? QString() : result.Files.first();
    for (const TPPDiagnostic &d : result.Diagnostics)
        if (d.Line >= firstLine && d.Line <= lastLine && d.File == main)
            selection.Diagnostics.push_back(d);
    return selection;
}

} // namespace vorn
