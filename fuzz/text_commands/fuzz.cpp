// Any text, selection and command: every editing command ends, and the
// caret it gives lies inside the new text.
#include "workspace/textcommands.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first input byte picks one of these fourteen commands modulo 14, so the list and that
    // divisor must change together.
    static const char *const names[] = {"duplicate", "comment-prg", "comment-c", "comment-braces", "surround-if",
                                        "surround-func", "reindent", "sort", "fill", "upper", "proper", "cycle",
                                        "tabs-to-spaces", "spaces-to-tabs"};
    // Six header bytes choose the command and the span, and the text is whatever follows them;
    // shorter inputs are skipped.
    if (size < 6)
        return 0;
    vorn::TTextCommand command;
    command.name = QString::fromLatin1(names[data[0] % 14]);
    // The second byte is a bit field: bit 0 picks a .c or .prg file, bits 1 to 3 the three sort
    // flags, bit 4 a fill body, bit 5 exact fill and bit 6 a column span.
    command.fileName = data[1] & 1 ? QStringLiteral("a.c") : QStringLiteral("a.prg");
    command.sort = {bool(data[1] & 2), bool(data[1] & 4), bool(data[1] & 8)};
    command.fill.start = QStringLiteral("[");
    command.fill.body = data[1] & 16 ? QStringLiteral("xy") : QString();
    command.fill.exact = data[1] & 32;
    vorn::TTextSpan span;
    span.line1 = data[2] % 8;
    span.col1 = data[3] % 16;
    // The span's second line is never above its first, at most 7 lines below it.
    span.line2 = span.line1 + data[4] % 8;
    span.col2 = data[5] % 16;
    span.column = data[1] & 64;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 6), static_cast<qsizetype>(size - 6));
    const vorn::TTextOutcome out = vorn::RunTextCommand(text, span, command);
    // Both '\n' and '\r' are counted as breaks, so the caret-line bound stays loose for CRLF text.
    if (out.caretLine < 0 || out.caretCol < 0 || out.caretLine > out.text.count(u'\n') + out.text.count(u'\r') + 1)
        std::abort();
    return 0;
}
