#include "script/harbourvm.h"
#include "script/pcode.h"

#include <QCoreApplication>
#include <limits>

namespace vorn {

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("THarbourVM", text); }

bool StartsWith(const QByteArray &line, const char *prefix) { return line.startsWith(prefix); }

} // namespace

THarbourVM::THarbourVM() { Reset(); }

THarbourVM::~THarbourVM() = default;

void THarbourVM::Reset()
{
    m_codeBuffer = QByteArray(1, char(pcode::ENDPROC));
    m_entryPoint.clear();
    m_memvars.clear();
    m_memvarIndex.clear();
    m_symbols.clear();
    m_funcs.clear();
    m_funcIndex.clear();
    m_firstSymbol.clear();
    m_offset = 0;
    m_length = 0;
    m_line = 0;
}

QByteArray THarbourVM::ReadLine()
{
    const qsizetype start = std::max<qsizetype>(m_offset - 1, 0);
    if (start >= m_text.size()) {
        m_offset = int32_t(m_text.size()) + 1;
        return {};
    }
    qsizetype end = m_text.indexOf('\n', start);
    if (end < 0)
        end = m_text.size();
    m_offset = int32_t(end) + 2; // 1-based, past the line feed
    return m_text.mid(start, end - start);
}

void THarbourVM::Load(const QByteArray &text)
{
    Reset();
    m_bodiesStart = 0;
    if (text.size() >= std::numeric_limits<int32_t>::max()) {
        m_text.clear();
        m_length = -1;
        Fail(Tr("Script compilado grande demais"));
    }
    m_length = int32_t(text.size());
    m_offset = 1;
    m_line = 0;
    m_text = text;
    try {
        auto atEnd = [this] { return m_offset > m_length; };
        // Declarations, up to the symbol table.
        bool symbolTable = false;
        while (!atEnd()) {
            const QByteArray line = ReadLine();
            if (StartsWith(line, "HB_INIT_SYMBOLS_BEGIN( ")) {
                symbolTable = true;
                break;
            }
            if (StartsWith(line, "HB_FUNC( ")) {
                // HB_FUNC( NAME );
                const QString name = QString::fromLatin1(line.mid(9, std::max<qsizetype>(0, line.size() - 12))).trimmed();
                m_funcs << name;
                m_funcIndex.insert(name.toUpper(), int(m_funcs.size()) - 1);
            }
        }
        if (!symbolTable)
            return;
        // One symbol a line: { "NAME", {HB_FS_PUBLIC | HB_FS_MEMVAR}, ... },
        while (!atEnd()) {
            const QByteArray line = ReadLine();
            if (StartsWith(line, "HB_INIT_SYMBOLS_END("))
                break;
            const QByteArray trimmed = line.trimmed();
            QByteArray rawName = trimmed.mid(3);
            const qsizetype quote = rawName.indexOf('"');
            if (quote >= 0)
                rawName.truncate(quote);
            TSymbol symbol;
            symbol.Name = QString::fromLatin1(rawName).trimmed();
            if (line.contains("| HB_FS_FIRST"))
                m_firstSymbol = symbol.Name;
            if (line.contains("| HB_FS_MEMVAR")) {
                m_memvars.push_back(TMemvar{symbol.Name, THB_ITEM()});
                symbol.Memvar = int(m_memvars.size()) - 1;
                m_memvarIndex.insert(symbol.Name.toUpper(), symbol.Memvar); // later duplicates replaced below
            }
            m_symbols.push_back(symbol);
        }
        // The first variable of a name wins lookups.
        m_memvarIndex.clear();
        for (int i = int(m_memvars.size()) - 1; i >= 0; --i)
            m_memvarIndex.insert(m_memvars[size_t(i)].Name.toUpper(), i);
        m_funcIndex.clear();
        for (int i = int(m_funcs.size()) - 1; i >= 0; --i)
            m_funcIndex.insert(m_funcs.at(i).toUpper(), i);
        m_bodiesStart = m_offset;
    } catch (...) {
        m_text.clear();
        m_length = -1;
        m_bodiesStart = 0;
        throw;
    }
}

bool THarbourVM::TranslationFailed(QByteArray &buffer, const QString &message)
{
    // Half-translated code must never run.
    buffer = QByteArray(1, char(pcode::ENDPROC));
    m_lastError = message;
    if (!m_silent)
        throw TScriptError(message);
    return false;
}

bool THarbourVM::ParseFunction(QByteArray &buffer, const QString &name)
{
    QString wanted = name.trimmed();
    if (wanted.isEmpty())
        wanted = m_entryPoint.trimmed();
    if (wanted.isEmpty())
        wanted = m_firstSymbol.trimmed();
    const QByteArray header = "HB_FUNC( " + wanted.toUpper().toLatin1() + " )";

    m_offset = std::max(m_bodiesStart, 1);
    bool found = false;
    while (m_offset <= m_text.size()) {
        if (ReadLine() == header) {
            found = true;
            break;
        }
    }
    if (!found)
        return TranslationFailed(buffer, Tr("Função não encontrada: ") + wanted);
    for (int i = 0; i < 3; ++i)
        ReadLine();

    QByteArray out;
    out.reserve(256);
    const QByteArray &t = m_text;
    const qsizetype n = t.size();
    qsizetype i = std::max<qsizetype>(m_offset - 1, 0);
    int baseLine = 0;
    // Operand bytes of the last BASELINE / LINEOFFSET still to come, so that
    // messages name the real source line.
    int lineOpcode = -1;
    int lineOperand = 0;
    int lineOperandBytes = 0;
    bool tooBig = false;

    auto put = [&](uint8_t byte) {
        if (out.size() >= kCodeBufferSize) {
            tooBig = true;
            return false;
        }
        out.append(char(byte));
        if (lineOpcode >= 0) {
            if (lineOpcode == pcode::BASELINE) {
                lineOperand |= int(byte) << (8 * lineOperandBytes);
                if (++lineOperandBytes == 2) {
                    baseLine = lineOperand;
                    m_line = baseLine;
                    lineOpcode = -1;
                }
            } else {
                m_line = baseLine + byte;
                lineOpcode = -1;
            }
        }
        return true;
    };
    auto tooBigMessage = [&] {
        return Tr("Função %1 grande demais: o p-code passa de %2 bytes").arg(wanted).arg(kCodeBufferSize);
    };

    while (i < n) {
        const char c = t.at(i);
        if (c == '\'') {
            if (i + 1 >= n)
                break;
            if (t.at(i + 1) == '\'') { // '' is the byte 0
                if (!put(0))
                    return TranslationFailed(buffer, tooBigMessage());
                i += 2;
                continue;
            }
            if (!put(uint8_t(t.at(i + 1))))
                return TranslationFailed(buffer, tooBigMessage());
            i += 2;
            if (i < n && t.at(i) == '\'')
                ++i;
        } else if (c == '/' && i + 2 < n && t.at(i + 1) == '*' && t.at(i + 2) == ' ') {
            const qsizetype close = t.indexOf("*/", i + 3);
            if (close < 0) {
                i = n;
                break;
            }
            i = close + 2;
        } else if (c >= '0' && c <= '9') {
            unsigned value = 0;
            while (i < n && t.at(i) >= '0' && t.at(i) <= '9') {
                value = (value * 10 + unsigned(t.at(i) - '0')) & 0xFFu;
                ++i;
            }
            if (!put(uint8_t(value)))
                return TranslationFailed(buffer, tooBigMessage());
        } else if (c == 'H' && i + 1 < n && t.at(i + 1) == 'B') {
            const qsizetype start = i;
            while (i < n && ((t.at(i) >= 'A' && t.at(i) <= 'Z') || t.at(i) == '_'))
                ++i;
            const QByteArray opName = t.mid(start, i - start);
            const int op = pcode::OpcodeNumber(opName);
            if (op < 0)
                return TranslationFailed(buffer, Tr("Instrução ilegal ") + QString::fromLatin1(opName.mid(5)) +
                                                     Tr(" encontrada na linha ") + QString::number(m_line));
            lineOpcode = -1;
            if (!put(uint8_t(op)))
                return TranslationFailed(buffer, tooBigMessage());
            if (op == pcode::BASELINE || op == pcode::LINEOFFSET) {
                lineOpcode = op;
                lineOperand = 0;
                lineOperandBytes = 0;
            }
        } else if (c == '}') {
            break;
        } else {
            ++i;
        }
    }
    if (!put(pcode::ENDPROC) || tooBig)
        return TranslationFailed(buffer, tooBigMessage());
    m_offset = int32_t(std::min<qsizetype>(i, n)) + 1;
    buffer = out;
    return true;
}

bool THarbourVM::SetEntryPoint(const QString &name)
{
    if (name == m_entryPoint)
        return !m_entryPoint.isEmpty();
    m_lastError.clear();
    m_entryPoint = name;
    bool ok = false;
    try {
        ok = ParseFunction(m_codeBuffer, name);
    } catch (...) {
        m_entryPoint.clear();
        throw;
    }
    if (!ok)
        m_entryPoint.clear();
    return ok;
}

bool THarbourVM::HasFunction(const QString &name) const { return m_funcIndex.contains(name.trimmed().toUpper()); }

QString THarbourVM::SymbolName(int i) const
{
    return (i >= 0 && i < SymbolCount()) ? m_symbols[size_t(i)].Name : QString();
}

int THarbourVM::SymbolMemvar(int i) const { return (i >= 0 && i < SymbolCount()) ? m_symbols[size_t(i)].Memvar : -1; }

QString THarbourVM::MemvarName(int i) const
{
    return (i >= 0 && i < MemvarCount()) ? m_memvars[size_t(i)].Name : QString();
}

THB_ITEM *THarbourVM::MemvarAt(int i) { return (i >= 0 && i < MemvarCount()) ? &m_memvars[size_t(i)].Value : nullptr; }

int THarbourVM::IndexOfMemvar(const QString &name) const
{
    const QString key = name.trimmed().toUpper();
    if (key.isEmpty())
        return -1;
    return m_memvarIndex.value(key, -1);
}

THB_ITEM *THarbourVM::Memvar(const QString &name) { return MemvarAt(IndexOfMemvar(name)); }

bool THarbourVM::SetMemvarText(const QString &name, const QByteArray &text)
{
    THB_ITEM *v = Memvar(name);
    if (!v)
        return false;
    v->SetText(text);
    return true;
}

bool THarbourVM::SetMemvarLogical(const QString &name, bool flag)
{
    THB_ITEM *v = Memvar(name);
    if (!v)
        return false;
    v->SetLogical(flag);
    return true;
}

bool THarbourVM::SetMemvarsFromList(const QStringList &lines)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            SetMemvarText(line, QByteArray());
        else
            SetMemvarText(line.left(eq), line.mid(eq + 1).toUtf8());
    }
    return true;
}

bool THarbourVM::GetMemvarLogical(const QString &name) const
{
    const int i = IndexOfMemvar(name);
    return i >= 0 && m_memvars[size_t(i)].Value.AsLogical();
}

void THarbourVM::ClearMemvars()
{
    for (TMemvar &m : m_memvars)
        m.Value.Clear();
}

int THarbourVM::FindMemvarByIdentity(int64_t n) const
{
    for (int i = 0; i < MemvarCount(); ++i)
        if (m_memvars[size_t(i)].Value.Identity() == n)
            return i;
    return -1;
}

THostFunctionRegistry &THarbourVM::HostFunctionRegistry() const
{
    return m_hostFunctions ? *m_hostFunctions : HostFunctions();
}

const THB_PROCITEM *THarbourVM::FindFunction(const QString &name, THB_ITEMLIST &args) const
{
    const THostFunctionRegistry &registry = HostFunctionRegistry();
    if (const THB_PROCITEM *entry = registry.Find(name))
        return entry;
    if (HasFunction(name)) {
        if (const THB_PROCITEM *call = registry.Find(QStringLiteral("*"))) {
            THB_ITEM nameValue;
            nameValue.SetText(name.toLatin1());
            args.InsertFirst(nameValue);
            return call;
        }
    }
    return nullptr;
}

void THarbourVM::AddMessage(int kind, const QString &text)
{
    MessageRow row;
    row.kind = kind;
    row.file = m_source;
    row.line = m_line;
    row.text = text;
    (m_sink ? *m_sink : MessageSink()).AddMessageRow(row);
}

void THarbourVM::Fail(const QString &message)
{
    m_lastError = message;
    throw TScriptError(message);
}

} // namespace vorn
