/*
 * Plans, previews and applies the replacement of a literal text in one file. PlanReplace walks the
 * file's bytes line by line in its code page and records each match as a byte offset and length
 * with before and after previews, plus a SHA-256 digest of the bytes it planned on. ReplaceEdits
 * turns the hits a caller keeps into edits, and ApplyReplace splices them in only when the bytes
 * still have that digest. ReplaceInFile re-reads the file through ReadForReplace, which opens
 * regular files only, and writes the result back. A plan that fails carries an error and no hits.
 */
#include "search/replacefiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace vorn {

namespace {

// Past these a file is better changed in the editor: the plan holds every
// hit's line twice, and the whole file is read.
constexpr qsizetype kMaxReplaceBytes = 64 * 1024 * 1024;
// The check runs before each hit is added, so exactly kMaxHits hits are accepted and one more
// fails the plan.
constexpr qsizetype kMaxHits = 100000;
// A shown line is cut to this many characters around its hit.
constexpr qsizetype kShownContext = 120;

// Joins a surrogate pair ending before `at`; returns 0 at the line's start, which is no letter,
// digit or "_", so the start counts as a word boundary.
char32_t codePointBefore(const QString &line, qsizetype at)
{
    if (at <= 0)
        return 0;
    const QChar c = line.at(at - 1);
    if (c.isLowSurrogate() && at >= 2 && line.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(line.at(at - 2), c);
    return c.unicode();
}

// Returns 0 at or past the end, so a match that ends the line passes the whole-word test.
char32_t codePointAt(const QString &line, qsizetype at)
{
    if (at >= line.size())
        return 0;
    const QChar c = line.at(at);
    if (c.isHighSurrogate() && at + 1 < line.size() && line.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, line.at(at + 1));
    return c.unicode();
}

// UTF-8 bytes of line[from, to): a surrogate pair is four, one unit of it two.
qsizetype utf8Bytes(const QString &line, qsizetype from, qsizetype to)
{
    qsizetype n = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t u = line.at(i).unicode();
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return n;
}

// The line around [at, at + length) with `middle` in its place, cut to a
// readable piece when the line is long.
QString shownLine(const QString &line, qsizetype at, qsizetype length, const QString &middle)
{
    // A short line is shown whole. With kShownContext 120 and length 3, any line of up to 243
    // characters takes this path.
    if (line.size() <= 2 * kShownContext + length) {
        QString out = line;
        return out.replace(at, length, middle);
    }
    // A 1000-character line with a hit at 500 and length 3 gives from 380 and to 623: "…", 120
    // characters, `middle`, 120 characters, "…".
    const qsizetype from = std::max<qsizetype>(0, at - kShownContext);
    const qsizetype to = std::min(line.size(), at + length + kShownContext);
    QString out;
    if (from > 0)
        out += QStringLiteral("…");
    out += QStringView(line).mid(from, at - from);
    out += middle;
    out += QStringView(line).mid(at + length, to - at - length);
    if (to < line.size())
        out += QStringLiteral("…");
    return out;
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Windows1252: return QStringLiteral("Windows-1252");
    case TextEncoding::Ibm850: return QStringLiteral("DOS (OEM) 850");
    }
    // A value outside the enum gets an empty name.
    return QString();
}

} // namespace

// Ties a plan to the exact bytes it was made from; ApplyReplace refuses bytes whose digest
// differs.
QByteArray ReplaceDigest(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

TReplacePlan PlanReplace(const QByteArray &bytes, const QString &text, const QString &replacement,
                         const TFindOptions &options, bool oem)
{
    TReplacePlan plan;
    plan.digest = ReplaceDigest(bytes);
    if (text.isEmpty()) {
        plan.error = QCoreApplication::translate("ReplaceFiles", "o texto a substituir está vazio");
        return plan;
    }
    // The binary test comes before the size limit, so a large binary file is reported as binary,
    // not as too large.
    if (!options.binaryFiles && HasNulBytes(bytes)) {
        plan.binary = true;
        return plan;
    }
    if (bytes.size() > kMaxReplaceBytes) {
        plan.error = QCoreApplication::translate("ReplaceFiles", "arquivo grande demais para substituir (mais de %1 MB); use o editor")
                         .arg(kMaxReplaceBytes / (1024 * 1024));
        return plan;
    }
    plan.encoding = TextEncodingOf(bytes, oem || options.oem);
    bool encoded = false;
    // A replacement the code page cannot hold only fails the plan once a hit is found, so a file
    // without hits stays free of errors.
    plan.replacement = EncodeText(replacement, plan.encoding, &encoded);
    const bool asciiReplacement =
        std::all_of(replacement.begin(), replacement.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Only a warning: the plan still goes ahead in Windows-1252.
    if (plan.encoding == TextEncoding::Windows1252 && !asciiReplacement && LooksLikeOemText(bytes))
        plan.warning = QCoreApplication::translate("ReplaceFiles",
                                                   "o arquivo parece estar no código de página DOS (850), mas não está "
                                                   "marcado como DOS: o texto novo seria gravado em Windows-1252");
    const bool utf8 = plan.encoding == TextEncoding::Utf8;
    const Qt::CaseSensitivity cs = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype lineStart = 0, lineNumber = 0;
    // `<=` makes an empty file, and the empty piece after a final line feed, one line each; lines
    // end only at '\n'.
    while (lineStart <= bytes.size()) {
        qsizetype lineEnd = bytes.indexOf('\n', lineStart);
        const bool last = lineEnd < 0;
        if (last)
            lineEnd = bytes.size();
        ++lineNumber;
        QByteArrayView lineBytes(bytes.constData() + lineStart, lineEnd - lineStart);
        const QString line = DecodeBytes(lineBytes.toByteArray(), plan.encoding);
        // Hit offsets below take a character index as a byte offset in 8-bit code pages, which
        // holds only when the sizes agree.
        if (!utf8 && line.size() != lineBytes.size()) {
            // An 8-bit code page reads one character a byte; anything else
            // would misplace the change.
            plan.error = QCoreApplication::translate("ReplaceFiles", "a linha %1 não pôde ser lida no código de página %2")
                             .arg(lineNumber)
                             .arg(encodingName(plan.encoding));
            plan.hits.clear();
            return plan;
        }
        qsizetype shown = line.size();
        // Trailing carriage returns are kept out of the search and the previews, so no match
        // covers them and a CRLF ending is left as it was.
        while (shown > 0 && line.at(shown - 1) == u'\r')
            --shown;
        const QString visible = line.left(shown);
        qsizetype from = 0, counted = 0, countedBytes = 0;
        while (true) {
            const qsizetype at = visible.indexOf(text, from, cs);
            if (at < 0)
                break;
            // A rejected match moves on one unit: whole word "ab" in "xab ab" rejects index 1,
            // searches on from 2 and finds 4.
            if (options.wholeWord && (IsWordCharacter(codePointBefore(visible, at)) ||
                                      IsWordCharacter(codePointAt(visible, at + text.size())))) {
                from = at + 1;
                continue;
            }
            if (qsizetype(plan.hits.size()) >= kMaxHits) {
                plan.error = QCoreApplication::translate("ReplaceFiles", "mais de %1 ocorrências; substitua no editor").arg(kMaxHits);
                plan.hits.clear();
                return plan;
            }
            if (!encoded) {
                plan.error = QCoreApplication::translate("ReplaceFiles", "o texto novo tem caracteres que o código de página do arquivo (%1) não tem")
                                 .arg(encodingName(plan.encoding));
                plan.hits.clear();
                return plan;
            }
            TReplaceHit hit;
            hit.line = lineNumber;
            // In "ação x", "x" is at index 5 and gets column 6.
            hit.column = QStringView(visible).first(at).toUcs4().size() + 1; // characters, not UTF-16 units
            if (utf8) {
                // Bytes are added only from the previous hit to this one, so a line is walked
                // once. For "ação x", utf8Bytes(0, 5) is 1+2+2+1+1 = 7, so the offset is lineStart
                // + 7.
                countedBytes += utf8Bytes(visible, counted, at);
                counted = at;
                hit.offset = lineStart + countedBytes;
                // Measured on the file's matched characters, not on `text`, since a
                // case-insensitive match may differ from it in bytes.
                hit.length = utf8Bytes(visible, at, at + text.size());
            } else {
                hit.offset = lineStart + at;
                hit.length = text.size();
            }
            hit.before = shownLine(visible, at, text.size(), visible.mid(at, text.size()));
            hit.after = shownLine(visible, at, text.size(), replacement);
            plan.hits.push_back(std::move(hit));
            // Searching on past the whole match keeps hits non-overlapping and in ascending offset
            // order, which ApplyReplace relies on.
            from = at + text.size();
        }
        if (last)
            break;
        lineStart = lineEnd + 1;
    }
    return plan;
}

// `keep` is indexed by hit; hits past its end are left out.
std::vector<TReplaceEdit> ReplaceEdits(const TReplacePlan &plan, const std::vector<bool> &keep)
{
    std::vector<TReplaceEdit> edits;
    for (size_t i = 0; i < plan.hits.size(); ++i)
        if (i < keep.size() && keep[i])
            edits.push_back({plan.hits[i].offset, plan.hits[i].length, plan.replacement});
    return edits;
}

QByteArray ApplyReplace(const QByteArray &bytes, const TReplacePlan &plan, const std::vector<bool> &keep, QString *error)
{
    // On a mismatch the result is empty and the error is set; an empty result can also be a valid
    // output, so callers must test the error.
    if (ReplaceDigest(bytes) != plan.digest) {
        if (error)
            *error = QCoreApplication::translate("ReplaceFiles", "o arquivo mudou desde a visualização");
        return {};
    }
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype at = 0;
    for (const TReplaceEdit &edit : ReplaceEdits(plan, keep)) {
        // Copies the unchanged bytes up to each edit; this needs edits in ascending,
        // non-overlapping order.
        out.append(bytes.constData() + at, edit.offset - at);
        out.append(edit.text);
        at = edit.offset + edit.length;
    }
    out.append(bytes.constData() + at, bytes.size() - at);
    return out;
}

// `why` must point to a string; it is written without a null check.
std::optional<QByteArray> ReadForReplace(const QString &file, QString *why)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) {
        *why = errno == ENOENT ? QCoreApplication::translate("ReplaceFiles", "o arquivo não existe")
                               : QCoreApplication::translate("ReplaceFiles", "não foi possível ler: ") + QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    // Anything other than a regular file is never opened, so a FIFO or device cannot block the
    // read.
    if (!S_ISREG(st.st_mode)) {
        *why = QCoreApplication::translate("ReplaceFiles", "ignorado: não é um arquivo comum");
        return std::nullopt;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = QCoreApplication::translate("ReplaceFiles", "não foi possível ler: ") + in.errorString();
        return std::nullopt;
    }
    // One byte past the limit lets an oversized file exceed kMaxReplaceBytes, so PlanReplace
    // rejects it instead of planning on a truncated copy.
    return in.read(kMaxReplaceBytes + 1);
}

bool ReplaceInFile(const QString &file, const TReplacePlan &plan, const std::vector<bool> &keep, QByteArray *original,
                   QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QString why;
    const std::optional<QByteArray> read = ReadForReplace(file, &why);
    if (!read)
        return fail(why);
    const QByteArray &bytes = *read;
    const QByteArray changed = ApplyReplace(bytes, plan, keep, &why);
    // Failure is told by the error text, not by an empty `changed`, which replacing the whole file
    // with nothing also yields.
    if (!why.isEmpty())
        return fail(why);
    // With nothing kept or no change, nothing is written, yet the call still succeeds and reports
    // the bytes read.
    if (changed == bytes) {
        if (original)
            *original = bytes;
        return true;
    }
    if (!WriteFileAtomically(file, changed, &why))
        return fail(why);
    // `original` is set only after a successful write and holds the bytes from before the change.
    if (original)
        *original = bytes;
    return true;
}

} // namespace vorn
