// General runtime functions: texts, conversions, dates, arrays, dialogs,
// environment and the last command's state.
#include "core/messagesink.h"
#include "core/userprompt.h"
#include "process/processstate.h"
#include "script/hostargs.h"
#include "script/hostlibrary.h"

#include <QByteArrayMatcher>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace vorn {

using namespace host;

namespace {

// Day numbers count days from this date, with the time of day as the fraction: 1.5 is noon of the
// following day.
const QDate kDayZero(1899, 12, 30);

// ASCII-only case mapping: bytes outside a-z and A-Z pass through unchanged, including every byte
// of a UTF-8 accented letter, so upper and lower never alter multibyte text.
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

QByteArray upperAscii(QByteArray s)
{
    for (char &c : s)
        c = asciiUpper(c);
    return s;
}

QByteArray lowerAscii(QByteArray s)
{
    for (char &c : s)
        c = asciiLower(c);
    return s;
}

// Every byte up to and including the space (0x00 to 0x20) is trimmable. The unsigned cast keeps
// bytes of 0x80 and up from counting, since they would be negative as char.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool sameTextAscii(const QByteArray &a, const QByteArray &b) { return upperAscii(a) == upperAscii(b); }

// Floors first, so the time fraction is dropped and a negative day number moves to the earlier
// day: -0.5 gives the day before day zero.
QDate dateOf(double dayNumber) { return kDayZero.addDays(static_cast<qint64>(std::floor(dayNumber))); }

double dayNumberOf(const QDateTime &when)
{
    const QTime t = when.time();
    // The fraction is milliseconds since midnight over the 86,400,000 in a day, so 18:00 adds
    // 0.75.
    return double(kDayZero.daysTo(when.date())) + double(t.msecsSinceStartOfDay()) / 86400000.0;
}

// The number of a text with "." as decimal separator, whatever the locale.
double numberOfText(const QByteArray &text, bool *ok)
{
    const QByteArray t = text.trimmed();
    // Blank text counts as no number rather than as zero.
    if (t.isEmpty()) {
        *ok = false;
        return 0;
    }
    return t.toDouble(ok);
}

void stringFunctions(THostFunctionRegistry &r)
{
    // alltrim: both ends; trim: trailing blanks only, as the language has it.
    r.Register(QStringLiteral("alltrim"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        // Anything but text reads as the empty text, so the result is text in every case.
        QByteArray s = IsText(a, 0) ? a.Items(0)->StrValue() : QByteArray();
        qsizetype b = 0, e = s.size();
        while (b < e && isBlankOrControl(s[b]))
            ++b;
        while (e > b && isBlankOrControl(s[e - 1]))
            --e;
        res.SetText(s.mid(b, e - b));
    });
    r.Register(QStringLiteral("trim"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        QByteArray s = IsText(a, 0) ? a.Items(0)->StrValue() : QByteArray();
        qsizetype e = s.size();
        while (e > 0 && isBlankOrControl(s[e - 1]))
            --e;
        res.SetText(s.left(e));
    });
    // Each spelling registers its own copy of one routine; the loops below make aliases the same
    // way.
    for (const char *name : {"upper", "uppercase"})
        r.Register(QLatin1String(name), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
            res.SetText(IsText(a, 0) ? upperAscii(a.Items(0)->StrValue()) : QByteArray());
        });
    for (const char *name : {"lower", "lowercase"})
        r.Register(QLatin1String(name), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
            res.SetText(IsText(a, 0) ? lowerAscii(a.Items(0)->StrValue()) : QByteArray());
        });
    // Text length counts bytes, so an accented UTF-8 letter counts more than once. Arrays give
    // their element count, and anything else gives 0.
    r.Register(QStringLiteral("len"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        const THB_ITEM *v = a.Items(0);
        if (v && v->IsText())
            res.SetInteger(int32_t(v->StrValue().size()));
        else if (v && v->IsArray())
            res.SetInteger(v->ItemLen());
        else
            res.SetInteger(0);
    });
    // The substring comes first and the text second. The 1-based position is indexOf plus one, so
    // not found (-1) gives 0, as does a missing or empty substring.
    r.Register(QStringLiteral("at"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        res.SetInteger(0);
        if (a.Count() < 2)
            return;
        const QByteArray sub = Bytes(a, 0);
        if (sub.isEmpty())
            return;
        res.SetInteger(int32_t(Bytes(a, 1).indexOf(sub) + 1));
    });
    for (const char *name : {"substr", "subst"})
        r.Register(QLatin1String(name), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
            res.SetText(QByteArray());
            if (a.Count() < 2)
                return;
            const QByteArray s = Bytes(a, 0);
            // Positions are 1-based, and any start below 1 reads as 1. For substr("abcdef", 2, 3),
            // start is 1 and mid(1, 3) gives "bcd"; a start past the end gives empty text.
            const qsizetype start = qMax<qsizetype>(1, a.Items(1)->AsInteger()) - 1;
            if (start >= s.size())
                return;
            // A nil or absent count takes everything to the end; a count of zero or less gives
            // empty text.
            if (a.Count() >= 3 && !a.IsNil(2)) {
                const int32_t count = a.Items(2)->AsInteger();
                res.SetText(count <= 0 ? QByteArray() : s.mid(start, count));
            } else {
                res.SetText(s.mid(start));
            }
        });
    r.Register(QStringLiteral("left"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        res.SetText(QByteArray());
        if (a.Count() < 2)
            return;
        const int32_t n = a.Items(1)->AsInteger();
        // A count of zero or less gives empty text; a count past the length gives the whole text.
        res.SetText(n <= 0 ? QByteArray() : Bytes(a, 0).left(n));
    });
    r.Register(QStringLiteral("right"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        res.SetText(QByteArray());
        if (a.Count() < 2)
            return;
        const int32_t n = a.Items(1)->AsInteger();
        res.SetText(n <= 0 ? QByteArray() : Bytes(a, 0).right(n));
    });
    // Replacement matches letter case exactly: "prg" in "LIBPRG.prg" is only the extension.
    r.Register(QStringLiteral("strtran"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        res.SetText(QByteArray());
        if (a.Count() < 3)
            return;
        const QByteArray s = Bytes(a, 0);
        const QByteArray find = Bytes(a, 1);
        if (find.isEmpty()) {
            res.SetText(s);
            return;
        }
        // One pass, so the time stays linear in the text whatever the
        // lengths; a result past the machine's limit is an error.
        const QByteArray with = Bytes(a, 2);
        const QByteArrayMatcher matcher(find);
        QByteArray out;
        // When the replacement is not longer than the match, the result can't outgrow the text.
        // Otherwise only up to the text size, capped by the limit, is reserved, and append grows
        // the buffer past that.
        out.reserve(with.size() <= find.size() ? s.size() : std::min(s.size(), THarbourVM::kMaxTextBytes));
        qsizetype from = 0;
        for (qsizetype at = matcher.indexIn(s, from); at >= 0; at = matcher.indexIn(s, from)) {
            // The check runs before each append, so the output never passes kMaxTextBytes; the MB
            // figure in the message is the limit shifted right by 20 bits.
            if (out.size() + (at - from) + with.size() > THarbourVM::kMaxTextBytes)
                throw VornError(QStringLiteral("Texto maior que o limite de %1 MB").arg(THarbourVM::kMaxTextBytes >> 20));
            out.append(s.constData() + from, at - from);
            out.append(with);
            from = at + find.size();
        }
        // Since find is not empty, from stays 0 only when nothing matched, and the input is
        // returned unchanged.
        if (from == 0) {
            res.SetText(s);
            return;
        }
        out.append(s.constData() + from, s.size() - from);
        res.SetText(out);
    });
    // An argument for the command splitter of execute(): in double quotes,
    // a quote inside written as three, so a name with blanks or quotes
    // stays one argument.
    r.Register(QStringLiteral("QuoteArg"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        // For example, a"b becomes "a"""b".
        res.SetText('"' + QByteArray(Bytes(a, 0)).replace('"', QByteArrayLiteral("\"\"\"")) + '"');
    });
    r.Register(QStringLiteral("sametext"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        // A non-text argument gives false, even when both arguments are nil.
        res.SetLogical(IsText(a, 0) && IsText(a, 1) && sameTextAscii(a.Items(0)->StrValue(), a.Items(1)->StrValue()));
    });
    r.Register(QStringLiteral("ListAsText"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        res.SetText(QByteArray());
        if (!a.IsArray(0))
            return;
        // Every element, the last included, is followed by the separator: {"a","b"} gives
        // "a\r\nb\r\n".
        const QByteArray sep = Has(a, 1) ? Bytes(a, 1) : QByteArray("\r\n");
        const THB_ITEM *arr = a.Items(0);
        QByteArray out;
        for (int32_t i = 1; i <= arr->ItemLen(); ++i)
            out += TextOf(arr->Element(i)) + sep;
        res.SetText(out);
    });
    r.Register(QStringLiteral("ListAsArray"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        // The result is an array even on bad input: it is empty when either argument is not text.
        res.MakeArray(0);
        if (!IsText(a, 0) || !IsText(a, 1))
            return;
        const QByteArray text = a.Items(0)->StrValue();
        const QByteArray sep = a.Items(1)->StrValue();
        QList<QByteArray> pieces;
        qsizetype start = 0, i = 0;
        const QByteArray upperText = upperAscii(text);
        const QByteArray upperSep = upperAscii(sep);
        while (i < text.size()) {
            // The separator matches without ASCII case and is tested before line breaks; CR, LF
            // and CRLF also split. With ";", "a;B\r\nc;" yields "a", "B", "c" and a trailing empty
            // piece.
            if (!sep.isEmpty() && upperText.mid(i, sep.size()) == upperSep) {
                pieces << text.mid(start, i - start);
                i += sep.size();
                start = i;
            } else if (text[i] == '\r' || text[i] == '\n') {
                pieces << text.mid(start, i - start);
                i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
                start = i;
            } else {
                ++i;
            }
        }
        pieces << text.mid(start);
        // Only one trailing empty piece is dropped: "a;" gives one element and empty text gives
        // none, while "a;;" keeps "a" and one empty piece.
        if (!pieces.isEmpty() && pieces.last().isEmpty())
            pieces.removeLast();
        THB_ITEM piece;
        for (const QByteArray &p : pieces) {
            piece.SetText(p);
            res.AddElement(piece);
        }
    });
}

void conversionFunctions(THostFunctionRegistry &r)
{
    r.Register(QStringLiteral("str"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        // Without an argument the result stays nil.
        if (Has(a, 0))
            res.SetText(Bytes(a, 0));
    });
    // No argument reads as no number: 0.
    r.Register(QStringLiteral("val"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        if (!Has(a, 0)) {
            res.SetInteger(0);
            return;
        }
        bool ok = false;
        const double x = numberOfText(Bytes(a, 0), &ok);
        // Any given argument yields a real; text that does not parse, such as "12abc", gives 0.0.
        res.SetReal(ok ? x : 0.0);
    });
    r.Register(QStringLiteral("valtype"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        const THB_ITEM *v = a.Items(0);
        const char kind = v ? v->ItemType() : 'U';
        // Reals report as "N", so scripts see one numeric type; a missing argument reports "U".
        res.SetText(QByteArray(1, kind == 'R' ? 'N' : kind));
    });
    r.Register(QStringLiteral("empty"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        const THB_ITEM *v = a.Items(0);
        bool empty = true;
        // A missing argument counts as empty. Text is empty when it holds only spaces, tabs, CR
        // and LF; numbers, reals and dates when zero; logicals when false; any other type only
        // when nil.
        if (v) {
            switch (v->ItemType()) {
            case 'A': empty = v->ItemLen() == 0; break;
            case 'C': {
                empty = true;
                for (char c : v->StrValue())
                    if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                        empty = false;
                break;
            }
            case 'N': case 'R': case 'D': empty = v->AsNumber() == 0; break;
            case 'L': empty = !v->LogValue(); break;
            default: empty = v->IsNil(); break;
            }
        }
        res.SetLogical(empty);
    });
    r.Register(QStringLiteral("between"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        res.SetLogical(false);
        if (a.Count() < 3)
            return;
        const THB_ITEM *v = a.Items(0);
        // Text compares byte by byte and so is case-sensitive: "B" lies between "A" and "C", but
        // "b" does not. Other kinds that are not numeric stay false.
        if (v->IsText()) {
            const QByteArray s = v->StrValue();
            res.SetLogical(Bytes(a, 1) <= s && s <= Bytes(a, 2));
        } else if (v->IsNumeric()) {
            const double x = v->AsNumber();
            res.SetLogical(a.Items(1)->AsNumber() <= x && x <= a.Items(2)->AsNumber());
        }
    });
    for (const bool larger : {true, false})
        r.Register(QLatin1String(larger ? "max" : "min"), [larger](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
            res.SetInteger(0);
            if (a.Count() < 2)
                return;
            const THB_ITEM *x = a.Items(0);
            const double p = x->AsNumber();
            const double q = a.Items(1)->AsNumber();
            // Values compare as numbers, but the result type follows the first argument only:
            // numeric gives a real, a date gives a date, and anything else keeps the integer 0.
            const double pick = larger ? qMax(p, q) : qMin(p, q);
            if (x->IsNumeric())
                res.SetReal(pick);
            else if (x->ItemType() == 'D')
                res.SetDate(pick);
        });
    r.Register(QStringLiteral("version"), [](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &) {
        res.SetText(QByteArrayLiteral("Virtual Machine v1.2"));
    });
}

void dateFunctions(THostFunctionRegistry &r)
{
    r.Register(QStringLiteral("date"), [](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &) {
        // A date item holds a day number with the time as its fraction, so date() carries the
        // current time of day too.
        res.SetDate(dayNumberOf(QDateTime::currentDateTime()));
    });
    r.Register(QStringLiteral("time"), [](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &) {
        res.SetText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toLatin1());
    });
    struct Part
    {
        const char *name;
        int (*of)(const QDate &);
    };
    static const Part parts[] = {
        {"day", [](const QDate &d) { return d.day(); }},
        {"month", [](const QDate &d) { return d.month(); }},
        {"year", [](const QDate &d) { return d.year(); }},
    };
    for (const Part &p : parts)
        r.Register(QLatin1String(p.name), [of = p.of](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
            // With no argument the result stays nil, and a non-date gives 0. dateOf drops the time
            // fraction before the part is taken.
            if (!Has(a, 0))
                return;
            const THB_ITEM *v = a.Items(0);
            res.SetInteger(v->ItemType() == 'D' ? of(dateOf(v->NumValue())) : 0);
        });
    r.Register(QStringLiteral("cmonth"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        static const char *const names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                            "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
        const THB_ITEM *v = a.Items(0);
        // A non-date gives the integer 0, not text. month() runs 1 to 12, so the index is the
        // month minus one.
        if (!v || v->ItemType() != 'D') {
            res.SetInteger(0);
            return;
        }
        res.SetText(QByteArray(names[dateOf(v->NumValue()).month() - 1]));
    });
    r.Register(QStringLiteral("cday"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        // QDate numbers Monday 1 .. Sunday 7.
        static const char *const names[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};
        const THB_ITEM *v = a.Items(0);
        if (!v || v->ItemType() != 'D') {
            res.SetInteger(0);
            return;
        }
        // dayOfWeek() minus one picks the name, so Monday takes index 0.
        res.SetText(QByteArray(names[dateOf(v->NumValue()).dayOfWeek() - 1]));
    });
}

void arrayFunctions(THostFunctionRegistry &r)
{
    // These names are accepted and do nothing, leaving the result nil.
    for (const char *name : {"__quit", "__mvpublic", "__mvprivate"})
        r.Register(QLatin1String(name), [](THB_ITEMLIST &, THB_ITEM &, THarbourVM &) {});
    // Arrays are shared by reference: appending to the argument appends to
    // the array every variable holding it names.
    r.Register(QStringLiteral("aadd"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        if (!a.IsArray(0))
            return;
        const THB_ITEM *value = a.Items(1);
        // The result is the appended value only when AddElement reports success; otherwise it
        // stays nil.
        if (a.Items(0)->AddElement(value))
            res.Assign(value);
    });
    r.Register(QStringLiteral("ascan"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        res.SetInteger(0);
        if (a.Count() < 2 || !a.IsArray(0) || a.IsNil(1))
            return;
        const THB_ITEM *arr = a.Items(0);
        const THB_ITEM *value = a.Items(1);
        const int32_t size = arr->ItemLen();
        // The third argument is a 1-based start and the fourth a count of elements to check. A
        // start below 1 reads as 1, and a count of zero or less means the whole array. For
        // ascan({"a","b","a"}, "a", 2), n becomes 1, the loop checks elements 2 and 3, and the
        // call returns 3.
        int64_t n = a.IsNumeric(2) ? int64_t(a.Items(2)->AsInteger()) - 1 : 0;
        if (n < 0)
            n = 0;
        // A start more than one past the end returns 0 at once; a start exactly one past the end
        // returns 0 on the first pass of the loop.
        if (size < n)
            return;
        int64_t count = a.IsNumeric(3) ? a.Items(3)->AsInteger() : 0;
        if (count <= 0)
            count = size;
        for (int64_t k = 0; k < count; ++k) {
            ++n;
            if (n > size)
                return;
            const THB_ITEM *e = arr->Element(int32_t(n));
            bool match = false;
            // Matching follows the type of the searched value: text by AsText, dates and numbers
            // as numbers, logicals as logicals. Arrays and other kinds never match.
            switch (value->ItemType()) {
            case 'C': match = e->AsText() == value->AsText(); break;
            case 'D': case 'N': case 'R': match = e->AsNumber() == value->AsNumber(); break;
            case 'L': match = e->AsLogical() == value->AsLogical(); break;
            default: break;
            }
            if (match) {
                res.SetInteger(int32_t(n));
                return;
            }
        }
    });
    r.Register(QStringLiteral("atail"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        // An empty array, or an argument that is not an array, leaves the result nil.
        if (a.IsArray(0) && a.Items(0)->ItemLen() > 0)
            res.Assign(a.Items(0)->Element(a.Items(0)->ItemLen()));
    });
}

PromptButtons buttonsOfFlags(int flags)
{
    // The low four bits pick the button set; values 6 to 15 fall back to a single Ok.
    switch (flags & 0x0F) {
    case 1: return PromptButtons::OkCancel;
    case 2: return PromptButtons::AbortRetryIgnore;
    case 3: return PromptButtons::YesNoCancel;
    case 4: return PromptButtons::YesNo;
    case 5: return PromptButtons::RetryCancel;
    default: return PromptButtons::Ok;
    }
}

PromptIcon iconOfFlags(int flags)
{
    // Bits 4 to 7 pick the icon; any other value gives none.
    switch (flags & 0xF0) {
    case 0x10: return PromptIcon::Error;
    case 0x20: return PromptIcon::Question;
    case 0x30: return PromptIcon::Warning;
    case 0x40: return PromptIcon::Information;
    default: return PromptIcon::None;
    }
}

// The button the flags name as default (first, second or third of the set).
PromptResult defaultOfFlags(int flags)
{
    // Rows follow the button-set numbers of buttonsOfFlags, 0 to 5, each listing that set's
    // buttons in order.
    static const std::vector<PromptResult> order[] = {
        {PromptResult::Ok},
        {PromptResult::Ok, PromptResult::Cancel},
        {PromptResult::Abort, PromptResult::Retry, PromptResult::Ignore},
        {PromptResult::Yes, PromptResult::No, PromptResult::Cancel},
        {PromptResult::Yes, PromptResult::No},
        {PromptResult::Retry, PromptResult::Cancel},
    };
    const int set = (flags & 0x0F) <= 5 ? (flags & 0x0F) : 0;
    // Bits 8 to 11 give the position of the default button, and a position out of range falls back
    // to the first. With flags 0x124, the set is 4 (Yes, No), the icon bits are 0x20 and the index
    // is 1, so the default is No.
    const size_t index = size_t((flags >> 8) & 0x0F);
    const auto &buttons = order[set];
    return index < buttons.size() ? buttons[index] : buttons.front();
}

void dialogFunctions(THostFunctionRegistry &r)
{
    r.Register(QStringLiteral("alert"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        if (!Has(a, 0)) {
            res.SetInteger(0);
            return;
        }
        // Each ';' in the text becomes a line break. The result is 1 once the message is shown, or
        // 0 when no text was given.
        QString text = Text(a, 0);
        text.replace(u';', u'\n');
        vm.Host().Prompt().Message(text, IUserPrompt::DefaultCaption(), PromptIcon::None, PromptButtons::Ok,
                             PromptResult::Ok);
        res.SetInteger(1);
    });
    struct Box
    {
        const char *name;
        PromptIcon icon;
        const char *caption;
    };
    static const Box boxes[] = {{"msgalert", PromptIcon::Error, "Erro"},
                                {"msgerror", PromptIcon::Error, "Erro"},
                                {"msginfo", PromptIcon::Information, "Info"}};
    for (const Box &b : boxes)
        r.Register(QLatin1String(b.name), [b](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
            // A text second argument replaces the fixed caption; the result is 0 whichever caption
            // is used.
            const QString caption = IsText(a, 1) ? Text(a, 1) : QString::fromUtf8(b.caption);
            vm.Host().Prompt().Message(Text(a, 0), caption, b.icon, PromptButtons::Ok, PromptResult::Ok);
            res.SetInteger(0);
        });
    r.Register(QStringLiteral("MessageBox"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        res.SetInteger(0);
        // Text and caption are needed; the flags are optional, and 0 gives one Ok button and no
        // icon. The answer comes back as the integer value of its PromptResult.
        if (a.Count() < 2)
            return;
        const int flags = Has(a, 2) ? a.Items(2)->AsInteger() : 0;
        const PromptResult answer = vm.Host().Prompt().Message(Text(a, 0), Text(a, 1), iconOfFlags(flags),
                                                         buttonsOfFlags(flags), defaultOfFlags(flags));
        res.SetInteger(static_cast<int32_t>(answer));
    });
    r.Register(QStringLiteral("inputquery"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        const QString caption = IsText(a, 0) ? Text(a, 0) : QStringLiteral("Informação Requerida");
        const QString prompt = IsText(a, 1) ? Text(a, 1) : QStringLiteral("Por favor, digite algo para prosseguir.");
        const QString initial = IsText(a, 2) ? Text(a, 2) : QString();
        // When InputText yields no value, the result stays nil rather than becoming empty text.
        if (const std::optional<QString> typed = vm.Host().Prompt().InputText(caption, prompt, initial))
            res.SetText(ToBytes(*typed));
    });
    for (const char *name : {"qout", "qqout"})
        r.Register(QLatin1String(name), [](THB_ITEMLIST &a, THB_ITEM &, THarbourVM &vm) {
            if (a.Count() == 0)
                return;
            QByteArray line;
            // All arguments join with single blanks into one message; no arguments write nothing.
            for (int i = 0; i < a.Count(); ++i) {
                if (i > 0)
                    line += ' ';
                line += TextOf(a.Items(i));
            }
            vm.AddMessage(mkScriptInfo, DecodeOutsideText(line));
        });
}

void systemFunctions(THostFunctionRegistry &r)
{
    r.Register(QStringLiteral("getenv"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &) {
        // An unset variable, like a non-text argument, gives empty text.
        res.SetText(IsText(a, 0) ? qgetenv(a.Items(0)->StrValue().constData()) : QByteArray());
    });
    r.Register(QStringLiteral("errorlevel"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        // Returns the stored exit code before any numeric argument replaces it, so one call both
        // reads and sets.
        res.SetInteger(vm.Host().Processes().LastExitCode());
        if (a.IsNumeric(0))
            vm.Host().Processes().SetLastExitCode(a.Items(0)->AsInteger());
    });
    r.Register(QStringLiteral("errormessage"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        // Like errorlevel, this returns the previous message before a text argument replaces it.
        res.SetText(ToBytes(vm.Host().Processes().LastErrorMessage()));
        if (IsText(a, 0))
            vm.Host().Processes().SetLastErrorMessage(Text(a, 0));
    });
    // Without the system's connection state: any interface that is up and
    // running, not the loopback, with an IP address counts as a LAN
    // connection. (The interfaces are read directly: Qt Network would cost
    // every start of the command line.)
    r.Register(QStringLiteral("IsInternet"), [](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &) {
        int state = 0;
        ifaddrs *list = nullptr;
        // The list is freed only after getifaddrs succeeded; on failure the result is 0.
        if (getifaddrs(&list) == 0) {
            for (const ifaddrs *i = list; i; i = i->ifa_next) {
                const unsigned flags = i->ifa_flags;
                if (i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6) &&
                    (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK))
                    state = 1;
            }
            freeifaddrs(list);
        }
        res.SetInteger(state);
    });
    for (const char *name : {"IsWin95", "IsWin98", "IsWinNT", "IsWin2000", "IsWinXP"})
        r.Register(QLatin1String(name), [](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &) { res.SetLogical(false); });
}

} // namespace

void RegisterGeneralFunctions(THostFunctionRegistry &registry)
{
    stringFunctions(registry);
    conversionFunctions(registry);
    dateFunctions(registry);
    arrayFunctions(registry);
    dialogFunctions(registry);
    systemFunctions(registry);
}

void RegisterHostLibrary(THostFunctionRegistry &registry)
{
    // File and ZIP functions register after the general ones, so on a name clash their routine
    // replaces the general one.
    RegisterGeneralFunctions(registry);
    RegisterFileFunctions(registry);
    RegisterZipFunctions(registry);
}

} // namespace vorn
