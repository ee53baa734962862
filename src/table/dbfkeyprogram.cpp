/*
 * Compiles a dBase or Harbour index key expression once and then works out its value for each
 * record of a table. Parse trims and checks the text, rewrites it with Rewrite, encodes it in the
 * table's code page, and wraps it as the single function `__DBFKEY__` for the script compiler,
 * which may call only the host functions in kFunctions. Each memory variable the compiled script
 * names is matched to a table field, and a THarbourVM inside TRun is loaded with the script.
 * Evaluate needs a successful Parse first: it writes the record's field values into those memory
 * variables in the same order, runs the machine and turns the result into a TDbfValue. Because
 * Evaluate writes into the one machine, two calls on the same program must not overlap.
 */
#include "table/dbfkeyprogram.h"

#include "script/harbourvm.h"
#include "scriptc/scriptcompiler.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace vorn {

namespace {

// Stores the reason only when `error` is non-null, and returns false so that callers can write
// `return Fail(...)`.
bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The machine's dates are day numbers from 1899-12-30; the tables' are
// Julian days, 0 for a blank date.
constexpr double kJulianOfDayZero = 2415019;

// The name the compiled function has; no field can be called so.
const char *const kEntry = "__DBFKEY__";

// Only ASCII a–z are changed; bytes above 127, such as code-page letters, are left as they are.
// Lower below follows the same rule.
QByteArray Upper(QByteArray b)
{
    for (char &c : b)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return b;
}
QByteArray Lower(QByteArray b)
{
    for (char &c : b)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return b;
}
// Only spaces are removed, never tabs or NULs, and an all-blank text becomes empty.
QByteArray RTrim(QByteArray b)
{
    qsizetype n = b.size();
    while (n > 0 && b.at(n - 1) == ' ')
        --n;
    b.truncate(n);
    return b;
}
QByteArray LTrim(const QByteArray &b)
{
    qsizetype i = 0;
    while (i < b.size() && b.at(i) == ' ')
        ++i;
    return b.mid(i);
}

// Adds the offset, so machine day 0 gives 2415019; a blank date, stored by Evaluate as -2415019,
// gives Julian day 0.
double JulianOf(const THB_ITEM &date) { return date.NumValue() + kJulianOfDayZero; }

// A count or position argument as a whole number: cut toward zero, and held
// within what any text here can be, so a huge or undefined one stays safe.
qint64 Whole(const THB_ITEM &v)
{
    // NaN gives 0. The clamp comes before the cast so that an infinite or huge value cannot
    // overflow qint64; the cast cuts 3.9 to 3 and -3.9 to -3.
    const double d = v.AsNumber();
    if (std::isnan(d))
        return 0;
    return qint64(qBound(-1e12, d, 1e12));
}

QByteArray DToS(const THB_ITEM &date)
{
    const double julian = JulianOf(date);
    // Julian day 0 or less is a blank date, written as eight spaces.
    if (julian <= 0)
        return QByteArray(8, ' ');
    // Harbour writes the days before its first year as zeros; past the
    // year 9999 a date has no eight digits.
    if (julian < 1721426)
        return QByteArray(8, '0');
    // Written as a negation so that a NaN day also gives the empty result, which DTOS turns into
    // an error.
    if (!(julian <= 5373484))
        return QByteArray();
    return QDate::fromJulianDay(qint64(julian)).toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// The width and decimals Str() gives a number with one argument: a field's
// own, Harbour's for a whole number (10 places, 20 past them); none for a
// number computed from values whose decimals are not known.
bool StrLength(const THB_ITEM &n, int &width, int &decimals)
{
    // A width of 0 or more is set only on field values and results that carry one, e.g. from
    // NumberResult; a negative NumWidth means none is known.
    if (n.NumWidth() >= 0) {
        width = n.NumWidth();
        decimals = qMax(0, n.NumDecimals());
        return true;
    }
    if (n.ItemType() == 'N') {
        // A whole number without a width takes 10 places: -5 gives 10 and 0 decimals, while
        // -2000000000 gives 20.
        width = n.IntValue() <= -1000000000 ? 20 : 10;
        decimals = 0;
        return true;
    }
    return false;
}

// The functions a key may call, in Harbour's spelling, and how many
// arguments each takes. Harbour lets a name be cut to four letters or more.
struct TKeyFunction
{
    const char *Name;
    int Min, Max;
};
constexpr TKeyFunction kFunctions[] = {
    {"UPPER", 1, 1},  {"LOWER", 1, 1},   {"STR", 1, 3},   {"STRZERO", 1, 3},  {"DTOS", 1, 1},
    {"SUBSTR", 2, 3}, {"LEFT", 2, 2},    {"RIGHT", 2, 2}, {"PADR", 2, 3},     {"PADL", 2, 3},
    {"TRIM", 1, 1},   {"RTRIM", 1, 1},   {"ALLTRIM", 1, 1}, {"LTRIM", 1, 1},  {"DESCEND", 1, 1},
    {"VAL", 1, 1},    {"DELETED", 0, 0}, {"RECNO", 0, 0}, {"IIF", 3, 3},
};

// `upperName` must already be upper case. It matches a name exactly or as an abbreviation of four
// letters or more, and the first entry in table order wins: "SUBS" gives SUBSTR, "DELE" gives
// DELETED and "STR" gives STR. A three-letter prefix such as "SUB" matches nothing.
const TKeyFunction *FindFunction(const QString &upperName)
{
    for (const TKeyFunction &f : kFunctions) {
        const QLatin1String full(f.Name);
        if (upperName == full || (upperName.size() >= 4 && full.startsWith(upperName)))
            return &f;
    }
    return nullptr;
}

bool IsNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The expression as the script compiler reads it: FIELD->, _FIELD-> and the
// table's alias dropped, function names written out in full (IF( becomes
// IIF(), and what the script language would read as more than one
// expression (statement separators, preprocessor lines, macros, code
// blocks, assignments) refused.
bool Rewrite(const QString &text, const QString &alias, QString &out, QString *error)
{
    // The output is built piece by piece; a failure leaves it partly filled, so callers use it
    // only on true.
    out.clear();
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&](qsizetype j) {
        while (j < n && (text.at(j) == u' ' || text.at(j) == u'\t'))
            ++j;
        return j;
    };
    // A line break, even inside a text, would start a new line of the
    // compiled source: a preprocessor line or a statement of its own.
    for (const QChar c : text)
        if (c < QChar(u' '))
            return Fail(error, QCoreApplication::translate("DbfKeyProgram", "a expressão tem um caractere de controle"));
    while (i < n) {
        const QChar c = text.at(i);
        // A quoted text is copied unchanged up to the next matching quote, since there are no
        // escapes. Characters that are refused elsewhere, such as `;`, are therefore allowed
        // inside quotes.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = text.indexOf(c, i + 1);
            if (end < 0)
                return Fail(error, QCoreApplication::translate("DbfKeyProgram", "texto sem fim na expressão"));
            out += text.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        if (IsNameStart(c)) {
            qsizetype j = i;
            while (j < n && IsNamePart(text.at(j)))
                ++j;
            // Names are compared in upper case, and later on names are also output in upper case.
            QString name = text.mid(i, j - i).toUpper();
            qsizetype k = skipBlanks(j);
            // Blanks may stand between the name and `->`, and between `->` and the field name.
            if (k + 1 < n && text.at(k) == u'-' && text.at(k + 1) == u'>') {
                // `alias` is the table's base name in upper case, so `clientes->nome` is accepted
                // for CLIENTES.DBF.
                if (name != QLatin1String("FIELD") && name != QLatin1String("_FIELD") && name != alias)
                    return Fail(error, QCoreApplication::translate("DbfKeyProgram", "o alias %1 não é o da tabela").arg(text.mid(i, j - i)));
                k = skipBlanks(k + 2);
                qsizetype e = k;
                if (e < n && IsNameStart(text.at(e)))
                    while (e < n && IsNamePart(text.at(e)))
                        ++e;
                if (e == k)
                    return Fail(error, QCoreApplication::translate("DbfKeyProgram", "falta o nome do campo depois de \"->\""));
                // Only the field name is kept, so `field->nome` becomes `NOME`.
                out += text.mid(k, e - k).toUpper();
                i = e;
                continue;
            }
            // A name followed by `(`, possibly after blanks, is a call. It must name one of
            // kFunctions and is written in full, so `subs(` becomes `SUBSTR(`. The blanks before
            // the parenthesis are copied by later passes of the loop.
            if (k < n && text.at(k) == u'(') {
                if (name == QLatin1String("IF"))
                    name = QStringLiteral("IIF");
                const TKeyFunction *f = FindFunction(name);
                if (!f)
                    return Fail(error, QCoreApplication::translate("DbfKeyProgram", "a função %1() não é avaliada aqui").arg(name));
                name = QLatin1String(f->Name);
            }
            // Any other name, such as a field or `.T.`'s letters, is copied in upper case; unknown
            // names are caught later, when memory variables are matched to fields.
            out += name;
            i = j;
            continue;
        }
        // These characters would open macros, code blocks, arrays, aliases, statement separators
        // or preprocessor lines in the script language.
        if (QStringView(u";&{}[]#:@\\`?").contains(c))
            return Fail(error, QCoreApplication::translate("DbfKeyProgram", "\"%1\" não é entendido na expressão").arg(text.mid(i)));
        out += c;
        ++i;
    }
    return true;
}

} // namespace

QByteArray DbfStr(double value, int width, int decimals)
{
    // Rounds half away from zero, with a 1e-9 nudge for binary error. For example, DbfStr(2.345,
    // 6, 2) scales to 234.49999999999997, the nudge makes it round to 235, and the result is "
    // 2.35".
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale + (value >= 0 ? 1e-9 : -1e-9)) / scale;
    // A negative value that rounds to nothing, such as -0.001 with 2 decimals, would otherwise
    // print as "-0.00".
    if (rounded == 0)
        rounded = 0; // no "-0"
    QByteArray text = QByteArray::number(rounded, 'f', decimals);
    // When the number does not fit, the whole width is filled with stars: DbfStr(12345, 3, 0)
    // gives "***".
    if (text.size() > width)
        return QByteArray(width, '*');
    return text.rightJustified(width, ' ');
}

// What one compiled expression runs with: the machine, its functions, and
// the record being worked out.
struct TDbfKeyProgram::TRun
{
    // These are the host functions the machine calls; the machine holds a pointer to this
    // registry, so both live together here.
    THostFunctionRegistry Functions;
    THarbourVM Machine;
    // Index i is the script's memory variable i, as MemvarAt(i) reads it in Evaluate.
    std::vector<int> MemvarField; // memory variable -> field index
    // The record Evaluate works on, for Deleted() and RecNo().
    const QByteArray *Record = nullptr;
    qint64 Recno = 0;

    TRun();
};

namespace {

// Declared [[noreturn]], so the checks that call it need no else branch.
[[noreturn]] void WrongTypes(THarbourVM &vm, const char *function)
{
    vm.Fail(QCoreApplication::translate("DbfKeyProgram", "tipos errados em %1()").arg(QLatin1String(function)));
}

// Harbour's width of a quotient or a power depends on settings of the
// program that wrote the index (SET DECIMALS, SET FIXED): not guessed.
[[noreturn]] void UnknownWidth(THarbourVM &vm, const char *function)
{
    vm.Fail(QCoreApplication::translate("DbfKeyProgram",
                                        "%1() de um número calculado sem largura conhecida; dê a largura e os decimais")
                .arg(QLatin1String(function)));
}

// An index past the argument count reads as the wrong type, so a missing argument fails the same
// check.
bool IsNumber(const THB_ITEMLIST &a, int i) { return i < a.Count() && a.Items(i)->IsNumeric(); }
bool IsText(const THB_ITEMLIST &a, int i) { return i < a.Count() && a.Items(i)->IsText(); }

void NumberResult(THB_ITEM &result, double value, int width, int decimals)
{
    // A whole value with no decimals that fits int32 is kept as an integer, and any other as real.
    // Either way the width is attached, so a later STR or PADL uses it.
    if (decimals == 0 && value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()
        && value == std::floor(value))
        result.SetInteger(int32_t(value));
    else
        result.SetReal(value);
    result.SetNumLength(width, decimals);
}

void StrFunction(THB_ITEMLIST &a, THB_ITEM &result, THarbourVM &vm, bool zero)
{
    const char *name = zero ? "STRZERO" : "STR";
    // Every argument that is given must be a number.
    if (!IsNumber(a, 0) || (a.Count() >= 2 && !IsNumber(a, 1)) || (a.Count() >= 3 && !IsNumber(a, 2)))
        WrongTypes(vm, name);
    int width = 0, decimals = 0;
    if (a.Count() >= 2) {
        width = a.Items(1)->AsInteger();
        decimals = a.Count() >= 3 ? a.Items(2)->AsInteger() : 0;
    } else if (!StrLength(*a.Items(0), width, decimals)) {
        UnknownWidth(vm, name);
    }
    // The width must be 1 to 255 and the decimals 0 to 64; anything else fails the run.
    if (width < 1 || width > 255 || decimals < 0 || decimals > 64)
        vm.Fail(QCoreApplication::translate("DbfKeyProgram", "largura inválida em %1()").arg(QLatin1String(name)));
    // When there are too many decimals, they shrink to width - 2: STR(5, 3, 3) is written with 1
    // decimal, as "5.0".
    if (decimals > 0 && decimals >= width)
        decimals = width - 2 > 0 ? width - 2 : 0;
    QByteArray s = DbfStr(a.Items(0)->AsNumber(), width, decimals);
    // STRZERO turns blanks into zeros and moves the sign to the front. For example, DbfStr(-5, 4,
    // 0) gives "  -5", which becomes "00-5", then "0005", then "-005". An overflow of stars is
    // left as it is.
    if (zero && !s.startsWith('*')) {
        const bool negative = s.contains('-');
        s.replace(' ', '0');
        if (negative) {
            s.replace('-', '0');
            s[0] = '-';
        }
    }
    result.SetText(s);
}

} // namespace

TDbfKeyProgram::TRun::TRun()
{
    using TArgs = THB_ITEMLIST;
    // Registers a one-argument text function that applies `f` to the argument's bytes. `name`
    // points to a string literal, so capturing it is enough.
    auto text = [this](const char *name, QByteArray (*f)(QByteArray)) {
        Functions.Register(QLatin1String(name), [name, f](TArgs &a, THB_ITEM &r, THarbourVM &vm) {
            if (!IsText(a, 0))
                WrongTypes(vm, name);
            r.SetText(f(a.Items(0)->StrValue()));
        });
    };
    text("UPPER", Upper);
    text("LOWER", Lower);
    text("TRIM", RTrim);
    text("RTRIM", RTrim);
    // LTrim takes a const reference, so it is wrapped to fit the function-pointer type.
    text("LTRIM", [](QByteArray b) { return LTrim(b); });
    text("ALLTRIM", [](QByteArray b) { return LTrim(RTrim(b)); });
    Functions.Register(QStringLiteral("STR"), [](TArgs &a, THB_ITEM &r, THarbourVM &vm) { StrFunction(a, r, vm, false); });
    Functions.Register(QStringLiteral("STRZERO"), [](TArgs &a, THB_ITEM &r, THarbourVM &vm) { StrFunction(a, r, vm, true); });
    Functions.Register(QStringLiteral("DTOS"), [](TArgs &a, THB_ITEM &r, THarbourVM &vm) {
        if (a.Count() < 1 || a.Items(0)->ItemType() != 'D')
            WrongTypes(vm, "DTOS");
        const QByteArray text = DToS(*a.Items(0));
        if (text.isEmpty())
            vm.Fail(QCoreApplication::translate("DbfKeyProgram", "data fora do intervalo em DTOS()"));
        r.SetText(text);
    });
    Functions.Register(QStringLiteral("SUBSTR"), [](TArgs &a, THB_ITEM &r, THarbourVM &vm) {
        if (!IsText(a, 0) || !IsNumber(a, 1) || (a.Count() >= 3 && !IsNumber(a, 2)))
            WrongTypes(vm, "SUBSTR");
        const QByteArray &b = a.Items(0)->StrValue();
        // Harbour counts positions from 1; 0 acts as 1, and a negative start counts from the end.
        // SUBSTR("ABCDE", -2) starts at index 3 and gives "DE", while SUBSTR("ABCDE", 2, 3) gives
        // "BCD".
        qint64 start = Whole(*a.Items(1));
        if (start < 0)
            start = qMax<qint64>(0, b.size() + start);
        else if (start > 0)
            --start;
        const qint64 length = a.Count() >= 3 ? Whole(*a.Items(2)) : b.size();
        // A start past the end, or a length of 0 or less, gives an empty text.
        if (start >= b.size() || length <= 0)
            r.SetText(QByteArray());
        else
            r.SetText(b.mid(start, qMin<qint64>(length, b.size() - start)));
    });
    auto side = [this](const char *name, bool left) {
        Functions.Register(QLatin1String(name), [name, left](TArgs &a, THB_ITEM &r, THarbourVM &vm) {
            if (!IsText(a, 0) || !IsNumber(a, 1))
                WrongTypes(vm, name);
            // A negative count acts as 0. A count past the text's size gives the whole text, as
            // QByteArray::left and right do.
            const qint64 count = qMax<qint64>(0, Whole(*a.Items(1)));
            const QByteArray &b = a.Items(0)->StrValue();
            r.SetText(left ? b.left(count) : b.right(count));
        });
    };
    side("LEFT", true);
    side("RIGHT", false);
    auto pad = [this](const char *name, bool right) {
        Functions.Register(QLatin1String(name), [name, right](TArgs &a, THB_ITEM &r, THarbourVM &vm) {
            if (a.Count() < 2 || !IsNumber(a, 1) || (a.Count() >= 3 && !IsText(a, 2)))
                WrongTypes(vm, name);
            const THB_ITEM &v = *a.Items(0);
            QByteArray b;
            int width = 0, decimals = 0;
            // A text is padded as it is. A number is first written as STR would write it with one
            // argument and then left-trimmed, so a computed number without a known width fails.
            if (v.IsText())
                b = v.StrValue();
            else if (!v.IsNumeric())
                WrongTypes(vm, name);
            else if (StrLength(v, width, decimals))
                b = LTrim(DbfStr(v.AsNumber(), width, decimals));
            else
                UnknownWidth(vm, name);
            // The target size is clamped to the range 0 to 65535.
            const qint64 size = qBound(qint64(0), Whole(*a.Items(1)), qint64(65535));
            // Only the first byte of the fill text is used; an empty or missing fill means a
            // space.
            const char fill = a.Count() >= 3 && !a.Items(2)->StrValue().isEmpty() ? a.Items(2)->StrValue().at(0) : ' ';
            // A text longer than the size is cut to its first `size` bytes by both PADR and PADL.
            // Otherwise PADR("AB", 4, "xy") gives "ABxx".
            if (b.size() >= size)
                b = b.left(size);
            else
                b = right ? b.leftJustified(size, fill) : b.rightJustified(size, fill);
            r.SetText(b);
        });
    };
    pad("PADR", true);
    pad("PADL", false);
    Functions.Register(QStringLiteral("VAL"), [](TArgs &a, THB_ITEM &r, THarbourVM &vm) {
        if (!IsText(a, 0))
            WrongTypes(vm, "VAL");
        // Harbour's width of the number read: what stands before the point
        // (leading blanks too), the point and the digits after it; without
        // a point, the blanks, sign and digits read.
        const QByteArray &s = a.Items(0)->StrValue();
        // For example, with "  12.50" the blanks and digits leave i at 4, the point gives 2
        // decimals, and the width is 4 + 3 = 7 for the value 12.5. "  -7" gives a width of 4 and 0
        // decimals.
        qsizetype i = 0;
        while (i < s.size() && s.at(i) == ' ')
            ++i;
        if (i < s.size() && (s.at(i) == '-' || s.at(i) == '+'))
            ++i;
        while (i < s.size() && s.at(i) >= '0' && s.at(i) <= '9')
            ++i;
        int decimals = 0;
        if (i < s.size() && s.at(i) == '.') {
            qsizetype j = i + 1;
            while (j < s.size() && s.at(j) >= '0' && s.at(j) <= '9')
                ++j;
            decimals = int(j - i - 1);
        }
        // "12." has no digits after the point, so its decimals are 0 and the width counts only
        // "12".
        const int width = int(qMin<qsizetype>(i + (decimals ? decimals + 1 : 0), 255));
        NumberResult(r, s.left(i + (decimals ? decimals + 1 : 0)).trimmed().toDouble(), width, decimals);
        // Text with no number at its start, such as "abc", reads as 0 with no known width.
        if (width == 0)
            r.SetNumLength(-1, -1);
    });
    Functions.Register(QStringLiteral("DESCEND"), [](TArgs &a, THB_ITEM &r, THarbourVM &vm) {
        if (a.Count() < 1)
            WrongTypes(vm, "DESCEND");
        const THB_ITEM &v = *a.Items(0);
        switch (v.ItemType()) {
        case 'C': {
            QByteArray b = v.StrValue();
            // Each byte becomes 256 minus itself, modulo 256, so that nonzero bytes sort in
            // reverse; "A" (0x41) becomes 0xBF. A text of one NUL byte is returned unchanged.
            if (!(b.size() == 1 && b.at(0) == '\0'))
                for (char &c : b)
                    c = char((256 - uchar(c)) & 0xFF);
            r.SetText(b);
            return;
        }
        case 'D':
            // Later dates give smaller numbers, held as whole numbers of width 10.
            NumberResult(r, 5231808 - JulianOf(v), 10, 0);
            return;
        case 'N':
        case 'R': {
            // Harbour gives -n as a number of SET DECIMALS (2) decimals and
            // the width of a computed number.
            const double d = -v.AsNumber();
            r.SetReal(d);
            r.SetNumLength(((d >= 10000000000.0 || d <= -1000000000.0) ? 20 : 10) + 3, 2);
            return;
        }
        case 'L':
            r.SetLogical(!v.LogValue());
            return;
        default:
            WrongTypes(vm, "DESCEND");
        }
    });
    // Record is set only while Evaluate runs the machine; at any other time the result is false.
    Functions.Register(QStringLiteral("DELETED"), [this](TArgs &, THB_ITEM &r, THarbourVM &) {
        r.SetLogical(Record && !Record->isEmpty() && Record->at(0) == '*');
    });
    Functions.Register(QStringLiteral("RECNO"), [this](TArgs &, THB_ITEM &r, THarbourVM &) {
        NumberResult(r, double(Recno), 10, 0);
    });
    // The registry must be set before any script runs; the step limit bounds how long one key can
    // run.
    Machine.SetHostFunctions(&Functions);
    Machine.SetTableRules(true);
    Machine.SetStepLimit(kStepLimit);
}

TDbfKeyProgram::TDbfKeyProgram() = default;
TDbfKeyProgram::~TDbfKeyProgram() = default;
TDbfKeyProgram::TDbfKeyProgram(TDbfKeyProgram &&) noexcept = default;
TDbfKeyProgram &TDbfKeyProgram::operator=(TDbfKeyProgram &&) noexcept = default;

bool TDbfKeyProgram::Parse(const QString &text, const TDbfTable &table, QString *error)
{
    // State is cleared first, so a failed Parse leaves no program and a later Evaluate fails with
    // "expressão vazia".
    m_run.reset();
    m_fields.clear();
    m_usesDeleted = false;
    m_text = text.trimmed();
    if (m_text.size() > kMaxLength)
        return Fail(error, QCoreApplication::translate("DbfKeyProgram", "expressão longa demais"));
    if (m_text.isEmpty())
        return Fail(error, QCoreApplication::translate("DbfKeyProgram", "a expressão termina antes do fim"));
    // The alias is the file's name without its directory or last extension, in upper case:
    // "/dados/clientes.dbf" gives "CLIENTES".
    const QString alias = QFileInfo(table.FileName()).completeBaseName().toUpper();
    QString rewritten;
    if (!Rewrite(m_text, alias, rewritten, error))
        return false;
    QByteArray expression;
    // The expression is compiled as bytes in the table's code page, so that its quoted texts
    // compare with field bytes as stored.
    if (!table.Encode(rewritten, expression))
        return Fail(error, QCoreApplication::translate("DbfKeyProgram", "o texto \"%1\" não cabe na página de código da tabela").arg(m_text));

    QStringList functions;
    for (const TKeyFunction &f : kFunctions)
        functions << QLatin1String(f.Name);
    scriptc::TScriptCompileOptions options;
    options.HostFunctions = functions;
    QString firstProblem;
    // Only the first diagnostic is kept, and any diagnostic fails the parse even when Compile
    // reports success.
    scriptc::TScriptCompiler compiler(options, QStringList(), [&firstProblem](const scriptc::TScriptDiagnostic &d) {
        if (firstProblem.isEmpty())
            firstProblem = d.Text;
    });
    // untranslated: the source the script compiler reads
    const QByteArray source = QByteArray("FUNCTION ") + kEntry + "\nRETURN " + expression + "\n";
    const scriptc::TScriptCompileResult compiled = compiler.Compile(QStringLiteral("key"), source);
    if (!compiled.Ok() || !firstProblem.isEmpty() || !compiled.Script)
        return Fail(error, firstProblem.isEmpty() ? QCoreApplication::translate("DbfKeyProgram", "a expressão não é entendida") : firstProblem);

    auto run = std::make_unique<TRun>();
    // Every name the script treats as a memory variable must be a field of the table. It is
    // matched without regard to case, and the first match wins.
    const QStringList &names = compiled.Script->MemvarNames();
    const QVector<TDbfField> &fields = table.Fields();
    for (const QString &name : names) {
        int found = -1;
        for (int i = 0; i < fields.size() && found < 0; ++i)
            if (fields.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
                found = i;
        if (found < 0)
            return Fail(error, QCoreApplication::translate("DbfKeyProgram", "%1 não é um campo da tabela").arg(name));
        const TDbfField &f = fields.at(found);
        const char type = f.Type;
        const bool memo = type == 'M' && DbfFieldUsesMemo(f, table.IsVisualFoxPro());
        // Accepted are C, N, F, D, L, I, B and Y fields, plus M when the field holds a memo block.
        // B is accepted only in Visual FoxPro tables, and D only with the length 8 that YYYYMMDD
        // needs.
        if ((!QByteArrayView("CNFDLIBY").contains(type) && !memo) || (type == 'B' && !table.IsVisualFoxPro())
            || (type == 'D' && f.Length != 8)) {
            return Fail(error, QCoreApplication::translate("DbfKeyProgram", "o campo %1 (%2) não é avaliado aqui").arg(f.Name, QString(QLatin1Char(type))));
        }
        run->MemvarField.push_back(found);
        // m_fields lists each field the key reads once, in the order the script first names it.
        if (!m_fields.contains(found))
            m_fields.append(found);
    }
    // DELETED is a host function rather than a memory variable, so its use is found among the
    // symbols that are not memory variables.
    for (const TCompiledSymbol &s : compiled.Script->Symbols())
        if (s.Memvar < 0 && s.Name.compare(QLatin1String("DELETED"), Qt::CaseInsensitive) == 0)
            m_usesDeleted = true;
    run->Machine.Load(compiled.Script);
    run->Machine.SetSource(QStringLiteral("key"));
    // The entry point is looked up by the name the wrapped source gave it.
    if (!run->Machine.SetEntryPoint(QLatin1String(kEntry)))
        return Fail(error, run->Machine.LastError());
    m_run = std::move(run);
    return true;
}

bool TDbfKeyProgram::Evaluate(TDbfTable &table, const QByteArray &record, qint64 recno, TDbfValue &value,
                              QString *error) const
{
    if (!m_run)
        return Fail(error, QCoreApplication::translate("DbfKeyProgram", "expressão vazia"));
    THarbourVM &vm = m_run->Machine;
    const QVector<TDbfField> &fields = table.Fields();
    for (int i = 0; i < int(m_run->MemvarField.size()); ++i) {
        const int index = m_run->MemvarField[size_t(i)];
        if (index >= fields.size())
            return Fail(error, QCoreApplication::translate("DbfKeyProgram", "registro curto demais"));
        const TDbfField &f = fields.at(index);
        // The record must hold every field that the key reads; a truncated record fails rather
        // than reading past its end.
        if (record.size() < qsizetype(f.Offset) + f.Length || f.Offset < 0)
            return Fail(error, QCoreApplication::translate("DbfKeyProgram", "registro curto demais"));
        THB_ITEM *v = vm.MemvarAt(i);
        if (!v)
            return Fail(error, QCoreApplication::translate("DbfKeyProgram", "registro curto demais"));
        const QByteArray raw = record.mid(f.Offset, f.Length);
        switch (f.Type) {
        case 'C':
            v->SetText(raw);
            break;
        case 'N':
        case 'F': {
            const QByteArray t = raw.trimmed();
            // A value with no decimals and no point is held as an integer when it fits int32;
            // blank text reads as 0. The field's own length and decimals become its width, as
            // STR() needs.
            const double d = t.toDouble();
            if (f.Decimals == 0 && !t.contains('.') && d >= std::numeric_limits<int32_t>::min()
                && d <= std::numeric_limits<int32_t>::max())
                v->SetInteger(int32_t(d));
            else
                v->SetReal(d);
            v->SetNumLength(f.Length, f.Decimals);
            break;
        }
        case 'D': {
            const QDate d = QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd"));
            // A blank or invalid date is stored so that JulianOf gives 0, the blank date.
            v->SetDate((d.isValid() ? double(d.toJulianDay()) : 0) - kJulianOfDayZero);
            break;
        }
        case 'L':
            // Only T, t, Y and y are true; anything else, "?" included, is false.
            v->SetLogical(!raw.isEmpty() && (raw.at(0) == 'T' || raw.at(0) == 't' || raw.at(0) == 'Y' || raw.at(0) == 'y'));
            break;
        case 'M': {
            // A memo reads as its text; one that cannot be read is an error of
            // this record, never an empty text that would sort it wrongly.
            QByteArray bytes;
            quint64 block = 0;
            bool isText = true;
            QString why;
            // When the field holds no block number, or its block is 0, the memo reads as empty
            // text.
            if (table.MemoBlock(record, f, block) && block != 0 && !table.ReadMemo(block, bytes, isText, &why))
                return Fail(error, why);
            v->SetText(bytes);
            break;
        }
        default: {
            // I, B and Y: the reader's text of them is the number.
            const double d = table.FieldText(record, index).toDouble();
            if (f.Type == 'I' && d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
                v->SetInteger(int32_t(d));
            else
                v->SetReal(d);
            v->SetNumLength(f.Type == 'I' ? 10 : 20, f.Type == 'Y' ? 4 : f.Type == 'I' ? 0 : f.Decimals);
            break;
        }
        }
    }
    // Record points at the caller's buffer only during the run, and it is cleared on both the
    // normal and the failing path, so DELETED() never reads a stale record.
    m_run->Record = &record;
    m_run->Recno = recno;
    THB_ITEM result;
    try {
        result = vm.Run();
    } catch (const VornError &e) {
        m_run->Record = nullptr;
        // The machine's own messages name the line of the function; the
        // expression has only one.
        return Fail(error, vm.LastError().isEmpty() ? e.message() : vm.LastError());
    }
    m_run->Record = nullptr;
    value = TDbfValue();
    switch (result.ItemType()) {
    case 'C':
        value.Type = TDbfValue::Text;
        value.Bytes = result.StrValue();
        return true;
    case 'N':
    case 'R': {
        value.Type = TDbfValue::Number;
        value.Value = result.AsNumber();
        int width = 0, decimals = 0;
        // A number with a known width keeps it, for example a field's width or what STR() gave.
        if (StrLength(result, width, decimals)) {
            value.Width = width;
            value.Decimals = decimals;
        } else {
            // A number computed from values of unknown decimals: Harbour's
            // width of a computed number, without decimals.
            value.Width = (value.Value >= 10000000000.0 || value.Value <= -1000000000.0) ? 20 : 10;
            value.Decimals = 0;
        }
        return true;
    }
    case 'D':
        value.Type = TDbfValue::Date;
        // A blank or earlier date is held as 0.
        value.Value = qMax(0.0, JulianOf(result));
        return true;
    case 'L':
        value.Type = TDbfValue::Logical;
        value.Flag = result.LogValue();
        return true;
    default:
        // Any other result type, such as NIL, is not a key value.
        return Fail(error, QCoreApplication::translate("DbfKeyProgram", "a expressão não dá um valor"));
    }
}

} // namespace vorn
