/*
 * Builds a TCompiledScript from the C text of a compiled script in three passes over its lines.
 * The first pass reads declaration lines up to the start of the symbol table, the second reads one
 * symbol per line up to the table's end, and the third finds every body header after that and
 * translates its initialiser into p-code. TLineCursor walks the lines, HeaderName and BodyStart
 * locate a body, and TranslateBody turns its tokens into bytes, recording the source line and any
 * failure in the TCompiledFunction. TranslateFromText repeats the last pass for a single function.
 * The Add... builders keep ordered lists plus upper-cased hash indexes to each name's first entry,
 * and the readers look names up through those indexes.
 */
#include "script/compiledscript.h"
#include "script/pcode.h"

#include <QCoreApplication>
#include <limits>

namespace vorn {

namespace {

// Messages are looked up in the "THarbourVM" translation context, so translations filed under that
// context apply here.
QString Tr(const char *text) { return QCoreApplication::translate("THarbourVM", text); }

// Walks the C text a line at a time; lines end at '\n' (a '\r' before it
// stays part of the line, so such a line never matches a header).
class TLineCursor
{
public:
    // A negative start is taken as 0. The cursor holds a reference to the text, so the text must
    // outlive the cursor.
    TLineCursor(const QByteArray &text, qsizetype pos) : m_text(text), m_pos(std::max<qsizetype>(pos, 0)) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Clamped because Next leaves the position one past the end when the last line has no newline.
    qsizetype Pos() const { return std::min(m_pos, m_text.size()); }

    QByteArray Next()
    {
        if (AtEnd()) {
            m_pos = m_text.size();
            return {};
        }
        // Without a further newline, the rest of the text is the last line.
        qsizetype end = m_text.indexOf('\n', m_pos);
        if (end < 0)
            end = m_text.size();
        const QByteArray line = m_text.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return line;
    }

private:
    const QByteArray &m_text;
    qsizetype m_pos;
};

// "HB_FUNC( NAME )" -> NAME; empty (and false) for any other line.
bool HeaderName(const QByteArray &line, QByteArray &name)
{
    // The 11 bytes are "HB_FUNC( " and " )". "HB_FUNC( MAIN )" has 15 bytes, so the name is the 4
    // bytes from offset 9, "MAIN". A declaration ending in ");" fails the " )" test.
    if (line.size() < 11 || !line.startsWith("HB_FUNC( ") || !line.endsWith(" )"))
        return false;
    name = line.mid(9, line.size() - 11);
    return true;
}

// The body starts three lines below its header ("{", the array's
// declaration and its opening brace).
qsizetype BodyStart(const QByteArray &text, qsizetype afterHeader)
{
    TLineCursor lines(text, afterHeader);
    for (int i = 0; i < 3; ++i)
        lines.Next();
    return lines.Pos();
}

// Translates the initialiser tokens from `i` up to the closing brace into
// p-code bytes: 'c' and numbers are bytes, HB_P_ names are instructions,
// "/* " comments are skipped.
TCompiledFunction TranslateBody(const QByteArray &t, qsizetype i)
{
    TCompiledFunction f;
    QByteArray out;
    out.reserve(256);
    const qsizetype n = t.size();
    int baseLine = 0;
    // Operand bytes of the last BASELINE / LINEOFFSET still to come, so that
    // messages name the real source line.
    int lineOpcode = -1;
    int lineOperand = 0;
    int lineOperandBytes = 0;
    bool tooBig = false;

    auto put = [&](uint8_t byte) {
        if (out.size() >= TCompiledScript::kCodeBufferSize) {
            tooBig = true;
            return false;
        }
        out.append(char(byte));
        if (lineOpcode >= 0) {
            if (lineOpcode == pcode::BASELINE) {
                lineOperand |= int(byte) << (8 * lineOperandBytes);
                if (++lineOperandBytes == 2) {
                    baseLine = lineOperand;
                    f.Line = baseLine;
                    lineOpcode = -1;
                }
            } else {
                f.Line = baseLine + byte;
                lineOpcode = -1;
            }
        }
        return true;
    };
    // Line and Instruction keep what was read so far, so the report names where translation
    // stopped.
    auto failed = [&](TCompiledFunction::TFailure failure) {
        // Half-translated code must never run.
        f.Code = QByteArray(1, char(pcode::ENDPROC));
        f.Failure = failure;
        return f;
    };

    while (i < n) {
        const char c = t.at(i);
        // A character literal 'x' gives the byte of x, and its closing quote is skipped when
        // present. A quote at the very end of the text ends the body.
        if (c == '\'') {
            if (i + 1 >= n)
                break;
            if (t.at(i + 1) == '\'') { // '' is the byte 0
                if (!put(0))
                    return failed(TCompiledFunction::TFailure::TooLarge);
                i += 2;
                continue;
            }
            if (!put(uint8_t(t.at(i + 1))))
                return failed(TCompiledFunction::TFailure::TooLarge);
            i += 2;
            if (i < n && t.at(i) == '\'')
                ++i;
        } else if (c == '/' && i + 2 < n && t.at(i + 1) == '*' && t.at(i + 2) == ' ') {
            const qsizetype close = t.indexOf("*/", i + 3);
            if (close < 0)
                break;
            i = close + 2;
        } else if (c >= '0' && c <= '9') {
            // Each step keeps the low 8 bits, so the byte is the number modulo 256: "300" reads 3,
            // then 30, then 300 & 255 = 44.
            unsigned value = 0;
            while (i < n && t.at(i) >= '0' && t.at(i) <= '9') {
                value = (value * 10 + unsigned(t.at(i) - '0')) & 0xFFu;
                ++i;
            }
            if (!put(uint8_t(value)))
                return failed(TCompiledFunction::TFailure::TooLarge);
        } else if (c == 'H' && i + 1 < n && t.at(i + 1) == 'B') {
            // The name runs over capitals and underscores only, so a digit, comma or blank ends
            // it.
            const qsizetype start = i;
            while (i < n && ((t.at(i) >= 'A' && t.at(i) <= 'Z') || t.at(i) == '_'))
                ++i;
            const QByteArray opName = t.mid(start, i - start);
            const int op = pcode::OpcodeNumber(opName);
            if (op < 0) {
                f.Instruction = QString::fromLatin1(opName.mid(5));
                return failed(TCompiledFunction::TFailure::IllegalInstruction);
            }
            // Cleared before the opcode is put, so the opcode's own byte is never taken as the
            // operand of an earlier BASELINE or LINEOFFSET.
            lineOpcode = -1;
            if (!put(uint8_t(op)))
                return failed(TCompiledFunction::TFailure::TooLarge);
            if (op == pcode::BASELINE || op == pcode::LINEOFFSET) {
                lineOpcode = op;
                lineOperand = 0;
                lineOperandBytes = 0;
            }
        } else if (c == '}') {
            // The first '}' ends the body; commas, blanks and any other bytes are stepped over.
            break;
        } else {
            ++i;
        }
    }
    // The closing ENDPROC also counts against the buffer, so a body that already fills
    // kCodeBufferSize bytes fails as TooLarge.
    if (!put(pcode::ENDPROC) || tooBig)
        return failed(TCompiledFunction::TFailure::TooLarge);
    f.Code = out;
    return f;
}

} // namespace

QString TCompiledScript::TooLargeMessage() { return Tr("Script compilado grande demais"); }

std::shared_ptr<const TCompiledScript> TCompiledScript::FromText(const QByteArray &text)
{
    // Lengths are stored as int32_t by SetTextLength, so a text of int32 max bytes or more is
    // refused before any reading.
    if (text.size() >= std::numeric_limits<int32_t>::max())
        throw TScriptError(TooLargeMessage());
    auto script = std::make_shared<TCompiledScript>();
    TLineCursor lines(text, 0);
    // Declarations, up to the symbol table.
    bool symbolTable = false;
    while (!lines.AtEnd()) {
        const QByteArray line = lines.Next();
        if (line.startsWith("HB_INIT_SYMBOLS_BEGIN( ")) {
            symbolTable = true;
            break;
        }
        // A declaration line is "HB_FUNC( NAME );" with 12 bytes of frame, so "HB_FUNC( MAIN );"
        // gives "MAIN". Every such line is added, duplicates included.
        if (line.startsWith("HB_FUNC( ")) {
            // HB_FUNC( NAME );
            script->AddDeclaration(QString::fromLatin1(line.mid(9, std::max<qsizetype>(0, line.size() - 12))).trimmed());
        }
    }
    // One symbol a line: { "NAME", {HB_FS_PUBLIC | HB_FS_MEMVAR}, ... },
    while (symbolTable && !lines.AtEnd()) {
        const QByteArray line = lines.Next();
        if (line.startsWith("HB_INIT_SYMBOLS_END("))
            break;
        // mid(3) drops the opening brace, blank and quote of the trimmed line, and the name ends
        // at the next quote.
        QByteArray rawName = line.trimmed().mid(3);
        const qsizetype quote = rawName.indexOf('"');
        if (quote >= 0)
            rawName.truncate(quote);
        script->AddSymbol(QString::fromLatin1(rawName).trimmed(), line.contains("| HB_FS_MEMVAR"),
                          line.contains("| HB_FS_FIRST"));
    }
    // Without a symbol table the bodies are looked for from the start.
    const qsizetype bodiesStart = symbolTable ? lines.Pos() : 0;
    script->SetTextLength(int32_t(text.size()), bodiesStart);
    TLineCursor bodies(text, bodiesStart);
    // Only the first body of each header is translated: Body already finds the earlier one, so
    // later duplicates are skipped without any work.
    while (!bodies.AtEnd()) {
        QByteArray name;
        if (HeaderName(bodies.Next(), name) && !script->Body(name))
            script->AddBody(name, TranslateBody(text, BodyStart(text, bodies.Pos())));
    }
    return script;
}

// Runs the same header search and translation as FromText for one function, so with the same text
// and offset it yields the body FromText stored for that header.
TCompiledFunction TCompiledScript::TranslateFromText(const QByteArray &text, qsizetype bodiesStart,
                                                     const QByteArray &upperName, bool *found)
{
    TLineCursor lines(text, bodiesStart);
    const QByteArray header = "HB_FUNC( " + upperName + " )";
    while (!lines.AtEnd()) {
        if (lines.Next() == header) {
            if (found)
                *found = true;
            return TranslateBody(text, BodyStart(text, lines.Pos()));
        }
    }
    if (found)
        *found = false;
    // A default TCompiledFunction has empty Code, not the single ENDPROC that a failed translation
    // gives.
    return {};
}

void TCompiledScript::AddDeclaration(const QString &name)
{
    // Names are kept in order, duplicates included, and the index records the first position of
    // each upper-cased name.
    m_funcs << name;
    const QString key = name.toUpper();
    if (!m_funcIndex.contains(key))
        m_funcIndex.insert(key, int(m_funcs.size()) - 1);
}

void TCompiledScript::AddSymbol(const QString &name, bool memvar, bool first)
{
    TCompiledSymbol symbol;
    symbol.Name = name;
    // A later symbol flagged first replaces an earlier one.
    if (first)
        m_firstSymbol = name;
    if (memvar) {
        m_memvarNames << name;
        // Every memory variable gets its own number, even when its name repeats; IndexOfMemvar
        // still finds the first.
        symbol.Memvar = int(m_memvarNames.size()) - 1;
        const QString key = name.toUpper();
        if (!m_memvarIndex.contains(key))
            m_memvarIndex.insert(key, symbol.Memvar);
    }
    m_symbols.push_back(std::move(symbol));
}

void TCompiledScript::AddBody(const QByteArray &header, TCompiledFunction function)
{
    // m_headers and m_bodies grow together, so an index from m_bodyIndex serves both.
    if (m_bodyIndex.contains(header))
        return;
    m_bodyIndex.insert(header, int(m_bodies.size()));
    m_headers.push_back(header);
    m_bodies.push_back(std::move(function));
}

void TCompiledScript::SetTextLength(int32_t length, qsizetype bodiesStart)
{
    m_textLength = length;
    m_bodiesStart = bodiesStart;
}

bool TCompiledScript::HasFunction(const QString &name) const { return m_funcIndex.contains(name.trimmed().toUpper()); }

int TCompiledScript::IndexOfMemvar(const QString &name) const
{
    const QString key = name.trimmed().toUpper();
    if (key.isEmpty())
        return -1;
    return m_memvarIndex.value(key, -1);
}

const TCompiledFunction *TCompiledScript::Body(const QByteArray &upperName) const
{
    const auto it = m_bodyIndex.constFind(upperName);
    // The pointer points into m_bodies, so a later AddBody may move the element it names.
    return it == m_bodyIndex.constEnd() ? nullptr : &m_bodies[size_t(*it)];
}

bool TCompiledScript::operator==(const TCompiledScript &other) const
{
    // Only stored content is compared: the lookup hashes follow from it, and TextLength and
    // BodiesStart are left out.
    if (m_funcs != other.m_funcs || m_memvarNames != other.m_memvarNames || m_firstSymbol != other.m_firstSymbol
        || m_headers != other.m_headers || m_bodies != other.m_bodies || m_symbols.size() != other.m_symbols.size())
        return false;
    // Symbols compare by Name and Memvar only.
    for (size_t i = 0; i < m_symbols.size(); ++i)
        if (m_symbols[i].Name != other.m_symbols[i].Name || m_symbols[i].Memvar != other.m_symbols[i].Memvar)
            return false;
    return true;
}

} // namespace vorn
