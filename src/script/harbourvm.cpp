/*
 * Loads a compiled script into the machine, picks the function to run, and handles memory
 * variables, host-function lookup and error reporting. Load resets the machine, then makes one
 * variable slot per memvar name and sets offset and length from the script. SetEntryPoint goes
 * through ParseFunction and FunctionFor to copy a function's p-code into the code buffer. Any
 * failure on that path leaves the buffer a lone ENDPROC, sets LastError with the current line, and
 * throws unless the machine is Silent.
 */
#include "script/harbourvm.h"
#include "script/pcode.h"

#include <QCoreApplication>
#include <limits>

namespace vorn {

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("THarbourVM", text); }

} // namespace

// Creates its own host up front so Host() has one to return when none is set; Reset then gives the
// empty starting state.
THarbourVM::THarbourVM() : m_ownHost(std::make_unique<TScriptHost>()) { Reset(); }

THarbourVM::~THarbourVM() = default;

void THarbourVM::Reset()
{
    // A lone ENDPROC makes a Run before any successful SetEntryPoint end at once, and the empty
    // script keeps m_script non-null.
    m_codeBuffer = QByteArray(1, char(pcode::ENDPROC));
    m_entryPoint.clear();
    m_script = std::make_shared<const TCompiledScript>();
    m_memvars.clear();
    m_offset = 0;
    m_length = 0;
    m_line = 0;
}

void THarbourVM::Load(const QByteArray &text)
{
    Reset();
    TCompiledScriptPtr script;
    try {
        script = TCompiledScript::FromText(text);
    } catch (const TScriptError &e) {
        // Length -1 marks text that could not be read. Fail throws from here, so the Load call
        // below runs only when reading succeeded.
        m_length = -1;
        Fail(e.message());
    }
    Load(std::move(script));
}

void THarbourVM::Load(TCompiledScriptPtr script)
{
    Reset();
    if (!script)
        return;
    m_script = std::move(script);
    m_memvars.resize(m_script->MemvarNames().size());
    m_length = m_script->TextLength();
    // Offset is one past the start of the bodies, clamped first so the +1 cannot overflow int32. A
    // start of 100 gives 101.
    m_offset = int32_t(std::min<qsizetype>(m_script->BodiesStart(), std::numeric_limits<int32_t>::max() - 1)) + 1;
}

bool THarbourVM::TranslationFailed(QByteArray &buffer, const QString &message)
{
    // Half-translated code must never run.
    buffer = QByteArray(1, char(pcode::ENDPROC));
    SetLastError(message);
    if (!m_silent)
        throw TScriptError(message);
    return false;
}

const TCompiledFunction *THarbourVM::FunctionFor(const QString &name, QByteArray &buffer)
{
    // A blank name falls back to the entry point and then to the script's first symbol; the body
    // is looked up by the upper-cased Latin-1 form.
    QString wanted = name.trimmed();
    if (wanted.isEmpty())
        wanted = m_entryPoint.trimmed();
    if (wanted.isEmpty())
        wanted = m_script->FirstSymbol().trimmed();
    const TCompiledFunction *f = m_script->Body(wanted.toUpper().toLatin1());
    if (!f) {
        // TranslationFailed throws unless the machine is Silent, so this return is reached only by
        // a Silent machine.
        TranslationFailed(buffer, Tr("Função não encontrada: ") + wanted);
        return nullptr;
    }
    // The line the body names last, as after its translation.
    m_line = f->Line;
    // The m_line set above becomes the error line of any failure below, so LastErrorWithSource
    // names the function's line.
    switch (f->Failure) {
    case TCompiledFunction::TFailure::None:
        return f;
    case TCompiledFunction::TFailure::IllegalInstruction:
        TranslationFailed(buffer, Tr("Instrução ilegal ") + f->Instruction + Tr(" encontrada na linha ") +
                                      QString::number(f->Line));
        return nullptr;
    case TCompiledFunction::TFailure::TooLarge:
        TranslationFailed(buffer,
                          Tr("Função %1 grande demais: o p-code passa de %2 bytes").arg(wanted).arg(kCodeBufferSize));
        return nullptr;
    }
    return nullptr;
}

bool THarbourVM::ParseFunction(QByteArray &buffer, const QString &name)
{
    const TCompiledFunction *f = FunctionFor(name, buffer);
    if (f)
        buffer = f->Code;
    return f != nullptr;
}

bool THarbourVM::SetEntryPoint(const QString &name)
{
    // An unchanged name is not parsed again; the result only says whether an entry point is set,
    // so an empty name with none set gives false.
    if (name == m_entryPoint)
        return !m_entryPoint.isEmpty();
    m_lastError.clear();
    m_entryPoint = name;
    bool ok = false;
    try {
        ok = ParseFunction(m_codeBuffer, name);
    } catch (...) {
        // A throw must not leave a name that claims a ready buffer; TranslationFailed has already
        // put ENDPROC there.
        m_entryPoint.clear();
        throw;
    }
    if (!ok)
        m_entryPoint.clear();
    return ok;
}

QString THarbourVM::SymbolName(int i) const
{
    return (i >= 0 && i < SymbolCount()) ? m_script->Symbols()[size_t(i)].Name : QString();
}

int THarbourVM::SymbolMemvar(int i) const
{
    return (i >= 0 && i < SymbolCount()) ? m_script->Symbols()[size_t(i)].Memvar : -1;
}

QString THarbourVM::MemvarName(int i) const { return m_script->MemvarNames().value(i); }

THB_ITEM *THarbourVM::MemvarAt(int i) { return (i >= 0 && i < MemvarCount()) ? &m_memvars[size_t(i)] : nullptr; }

int THarbourVM::IndexOfMemvar(const QString &name) const { return m_script->IndexOfMemvar(name); }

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
        // Splits at the first '=', so "a=b=c" sets a to "b=c". Unknown names are skipped, and the
        // result is true either way.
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
    return i >= 0 && m_memvars[size_t(i)].AsLogical();
}

void THarbourVM::ClearMemvars()
{
    for (THB_ITEM &m : m_memvars)
        m.Clear();
}

void THarbourVM::CopyMemvarsFrom(const THarbourVM &source)
{
    m_memvars.resize(source.m_memvars.size());
    for (size_t i = 0; i < m_memvars.size(); ++i)
        m_memvars[i] = source.m_memvars[i].DeepCopy();
}

int THarbourVM::FindMemvarByIdentity(int64_t n) const
{
    for (int i = 0; i < MemvarCount(); ++i)
        if (m_memvars[size_t(i)].Identity() == n)
            return i;
    return -1;
}

const THostFunctionRegistry &THarbourVM::HostFunctionRegistry() const
{
    return m_hostFunctions ? *m_hostFunctions : ScriptLibrary();
}

const THB_PROCITEM *THarbourVM::FindFunction(const QString &name, THB_ITEMLIST &args) const
{
    const THostFunctionRegistry &registry = HostFunctionRegistry();
    // Host functions are searched first, so a host function hides a script function of the same
    // name. args changes only when the call goes through "*".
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
    (m_sink ? *m_sink : Host().Processes().Sink()).AddMessageRow(row);
}

QString THarbourVM::LastErrorWithSource() const
{
    if (m_lastError.isEmpty() || m_source.isEmpty())
        return m_lastError;
    return m_source + QLatin1Char('(') + QString::number(m_errorLine) + QStringLiteral(") ") + m_lastError;
}

void THarbourVM::Fail(const QString &message)
{
    // Throws even on a Silent machine.
    SetLastError(message);
    throw TScriptError(message);
}

} // namespace vorn
