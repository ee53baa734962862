/*
 * Implements script values. A THB_ITEM holds a kind letter and the payload fields of that kind,
 * while an array is a THB_ARRAY shared through std::shared_ptr by every value naming it. Every
 * change of an item's array reference goes through Hold, which keeps ContainedIn counting the
 * array elements that refer to each array, and CanHold relies on that count to skip its loop
 * search. The destructor and DeepCopy use explicit stacks instead of recursion. Identities come
 * from one process-wide atomic counter, and the remaining methods convert values to logical,
 * number, integer and text.
 */
#include "script/harbouritem.h"

#include "core/datetext.h"
#include "script/harbouritemlist.h"

#include <QDate>
#include <QLocale>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace vorn {

namespace {

// Atomic so that values created on different threads still draw distinct identities. Arrays and
// items draw from this same counter.
std::atomic<int64_t> g_lastIdentity{0};

// Nested arrays deeper than this read "{...}" in their text form; the writer
// recurses once per level.
constexpr int kMaxTextDepth = 200;
// AsText never builds more than this (arrays that share sub-arrays can have an
// enormous text form while holding few values).
constexpr qsizetype kDefaultTextLimit = qsizetype(64) * 1024 * 1024;

} // namespace

// An array's identity comes from the same counter as item identities, so it never equals an item's
// own identity.
THB_ARRAY::THB_ARRAY() : Identity(THB_ITEM::NewIdentity()) {}

// Releases nested arrays one level at a time, so that a deeply nested array
// cannot exhaust the native stack while it is freed.
THB_ARRAY::~THB_ARRAY()
{
    std::vector<std::shared_ptr<THB_ARRAY>> pending;
    // Moves each element's array reference out, leaving that element without one, and lowers the
    // containment count the element was adding.
    auto detach = [&pending](std::vector<std::unique_ptr<THB_ITEM>> &elements) {
        for (auto &e : elements)
            if (e->m_array) {
                --e->m_array->ContainedIn;
                pending.push_back(std::move(e->m_array));
            }
    };
    detach(Elements);
    while (!pending.empty()) {
        std::shared_ptr<THB_ARRAY> p = std::move(pending.back());
        pending.pop_back();
        // Only an array this loop holds the last reference to is emptied here, so when p goes out
        // of scope its own destructor finds no nested arrays. Arrays still named elsewhere are
        // left intact.
        if (p.use_count() == 1)
            detach(p->Elements);
    }
}

THB_ITEM *THB_ARRAY::NewElement()
{
    auto element = std::make_unique<THB_ITEM>();
    // Marks the item as an element, so that Hold counts its array in ContainedIn.
    element->m_element = true;
    Elements.push_back(std::move(element));
    return Elements.back().get();
}

int64_t THB_ITEM::NewIdentity() { return ++g_lastIdentity; }

THB_ITEM::THB_ITEM() : m_identity(NewIdentity()) {}

// The copy draws a new identity. Assign keeps that identity for non-arrays, while an array value
// still reports the array's identity.
THB_ITEM::THB_ITEM(const THB_ITEM &source) : m_identity(NewIdentity()) { Assign(&source); }

THB_ITEM::THB_ITEM(THB_ITEM &&source) noexcept
    : m_type(source.m_type), m_log(source.m_log), m_width(source.m_width), m_decimals(source.m_decimals),
      m_int(source.m_int), m_num(source.m_num),
      m_identity(NewIdentity()), m_str(std::move(source.m_str))
{
    // The array is shared rather than moved, so that source.Clear goes through Hold and lowers the
    // count source was adding if it is an element. The moved-from value is left nil, and m_byRef
    // starts false.
    Hold(source.m_array);
    source.Clear();
}

void THB_ITEM::Hold(std::shared_ptr<THB_ARRAY> array)
{
    if (m_element && m_array)
        --m_array->ContainedIn;
    m_array = std::move(array);
    if (m_element && m_array)
        ++m_array->ContainedIn;
}

THB_ITEM &THB_ITEM::operator=(const THB_ITEM &source)
{
    Assign(&source);
    return *this;
}

THB_ITEM &THB_ITEM::operator=(THB_ITEM &&source) noexcept
{
    if (this != &source) {
        // Copied before source.Clear drops it. This value keeps its identity and its m_element
        // flag, so the count follows where the item lives.
        std::shared_ptr<THB_ARRAY> array = source.m_array;
        m_type = source.m_type;
        m_log = source.m_log;
        m_int = source.m_int;
        m_num = source.m_num;
        m_str = std::move(source.m_str);
        m_width = source.m_width;
        m_decimals = source.m_decimals;
        m_byRef = false;
        source.Clear();
        Hold(std::move(array));
    }
    return *this;
}

THB_ITEM::~THB_ITEM() { Hold(nullptr); }

int32_t THB_ITEM::ItemLen() const
{
    switch (m_type) {
    case 'C':
        // Texts longer than int32 max report int32 max.
        return static_cast<int32_t>(std::min<qsizetype>(m_str.size(), std::numeric_limits<int32_t>::max()));
    case 'A':
        return m_array ? static_cast<int32_t>(m_array->Elements.size()) : 0;
    case 'D':
        return 10;
    case 'L':
        return 1;
    default:
        return 0;
    }
}

// Every value naming one array reports the array's identity, so two variables holding the same
// array show the same identity.
int64_t THB_ITEM::Identity() const { return (m_type == 'A' && m_array) ? m_array->Identity : m_identity; }

void THB_ITEM::Clear()
{
    m_type = 'U';
    m_str.clear();
    // Clear forgets width and decimals but keeps the identity and the by-reference flag.
    m_width = -1;
    m_decimals = -1;
    m_int = 0;
    m_num = 0;
    m_log = false;
    Hold(nullptr);
}

void THB_ITEM::Assign(const THB_ITEM *source)
{
    if (source == this)
        return;
    if (!source) {
        Clear();
        m_byRef = false;
        return;
    }
    // Take the payload before letting go of ours: the source may live inside
    // the array this value is about to release.
    std::shared_ptr<THB_ARRAY> array = source->m_array;
    QByteArray str = source->m_str;
    m_type = source->m_type;
    m_int = source->m_int;
    m_num = source->m_num;
    m_log = source->m_log;
    m_width = source->m_width;
    m_decimals = source->m_decimals;
    // Assigning always drops the by-reference flag, while width and decimals travel with the
    // value.
    m_byRef = false;
    m_str = std::move(str);
    Hold(std::move(array));
}

void THB_ITEM::SetInteger(int32_t n)
{
    Clear();
    m_type = 'N';
    m_int = n;
}

void THB_ITEM::SetText(const QByteArray &s)
{
    QByteArray copy = s; // s may be our own payload
    Clear();
    m_type = 'C';
    m_str = std::move(copy);
}

void THB_ITEM::SetLogical(bool b)
{
    Clear();
    m_type = 'L';
    m_log = b;
}

void THB_ITEM::SetDate(double d)
{
    Clear();
    m_type = 'D';
    m_num = d;
}

void THB_ITEM::SetReal(double x)
{
    Clear();
    m_type = 'R';
    m_num = x;
}

void THB_ITEM::MakeArray(int32_t n)
{
    auto array = std::make_shared<THB_ARRAY>();
    // The elements are built before this value is cleared, and an n of 0 or less gives an empty
    // array.
    array->Elements.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i)
        array->NewElement();
    Clear();
    m_type = 'A';
    Hold(std::move(array));
}

void THB_ITEM::ArrayFromList(const THB_ITEMLIST &list)
{
    auto array = std::make_shared<THB_ARRAY>();
    array->Elements.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        array->NewElement()->Assign(list.Items(i));
    Clear();
    m_type = 'A';
    Hold(std::move(array));
}

bool THB_ITEM::AddElement(const THB_ITEM *v)
{
    if (m_type != 'A' || !m_array)
        return false;
    // An absent v skips the loop check and appends nil, because Assign of none clears the element.
    if (v && !CanHold(*v))
        return false;
    THB_ITEM copy; // taken first: v may be an element of this very array
    copy.Assign(v);
    m_array->NewElement()->Assign(copy);
    return true;
}

bool THB_ITEM::GetElement(int32_t i, THB_ITEM &target) const
{
    int64_t index = i;
    // A negative index counts from the end. With 3 elements, -1 reads 3 and -3 reads 1, while -4
    // becomes 0 and fails.
    if (index < 0)
        index += int64_t(ItemLen()) + 1;
    if (m_type == 'A' && m_array) {
        if (index >= 1 && index <= int64_t(m_array->Elements.size())) {
            target.Assign(m_array->Elements[size_t(index - 1)].get());
            return true;
        }
    } else if (m_type == 'C') {
        if (index >= 1 && index <= m_str.size()) {
            // For a text the target becomes a new one-byte text; SetText clears whatever kind the
            // target had.
            target.SetText(m_str.mid(qsizetype(index - 1), 1));
            return true;
        }
    }
    return false;
}

bool THB_ITEM::SetElement(int32_t i, const THB_ITEM &v)
{
    THB_ITEM *element = Element(i);
    if (!element || !CanHold(v))
        return false;
    element->Assign(&v);
    // The stored element draws a fresh identity, so it reads as a new value rather than the one it
    // was copied from.
    element->m_identity = NewIdentity();
    return true;
}

THB_ITEM THB_ITEM::DeepCopy() const
{
    THB_ITEM out;
    // Without recursion: a deeply nested array cannot exhaust the stack.
    std::vector<std::pair<const THB_ITEM *, THB_ITEM *>> pending{{this, &out}};
    while (!pending.empty()) {
        const auto [source, target] = pending.back();
        pending.pop_back();
        // Elements of the new arrays never move, so target pointers pushed earlier stay valid as
        // the stack grows. A sub-array reached twice is copied twice, so the copy shares nothing
        // with the source or within itself.
        if (!source->IsArray()) {
            target->Assign(source);
            continue;
        }
        const int32_t count = source->ItemLen();
        target->MakeArray(count);
        for (int32_t i = 1; i <= count; ++i)
            pending.emplace_back(source->Element(i), target->Element(i));
    }
    return out;
}

bool THB_ITEM::SetElementText(int32_t i, const QByteArray &s)
{
    THB_ITEM text;
    text.SetText(s);
    return SetElement(i, text);
}

THB_ITEM *THB_ITEM::Element(int32_t i)
{
    // Indexes are 1-based, from 1 to the element count; any other index, or a non-array, gives
    // none.
    if (m_type != 'A' || !m_array || i < 1 || size_t(i) > m_array->Elements.size())
        return nullptr;
    return m_array->Elements[size_t(i) - 1].get();
}

const THB_ITEM *THB_ITEM::Element(int32_t i) const { return const_cast<THB_ITEM *>(this)->Element(i); }

bool THB_ITEM::CanHold(const THB_ITEM &v) const
{
    // Only storing an array into an array can make a loop.
    if (m_type != 'A' || !m_array || v.m_type != 'A' || !v.m_array)
        return true;
    if (v.m_array == m_array)
        return false;
    // No element anywhere holds this array, so nothing reachable from v can lead back to it.
    if (m_array->ContainedIn == 0)
        return true;
    // Walk everything reachable from v; the graph has no loops (every store
    // goes through here), and the visited set keeps shared sub-arrays from
    // being walked twice.
    std::vector<const THB_ARRAY *> todo{v.m_array.get()};
    std::unordered_set<const THB_ARRAY *> seen;
    while (!todo.empty()) {
        const THB_ARRAY *a = todo.back();
        todo.pop_back();
        if (a == m_array.get())
            return false;
        if (!seen.insert(a).second)
            continue;
        for (const auto &e : a->Elements)
            if (e->m_type == 'A' && e->m_array)
                todo.push_back(e->m_array.get());
    }
    return true;
}

bool THB_ITEM::SameArray(const THB_ITEM &other) const
{
    return m_type == 'A' && other.m_type == 'A' && m_array && m_array == other.m_array;
}

bool THB_ITEM::AsLogical() const
{
    switch (m_type) {
    case 'C': {
        static const char *const trueTexts[] = {"True", "Yes", ".T.", "Sim", ".Y.", "S", "Y", "1"};
        for (const char *t : trueTexts)
            if (qstricmp(m_str.constData(), t) == 0 && m_str.size() == qsizetype(std::strlen(t)))
                return true;
        return false;
    }
    case 'N':
        return m_int != 0;
    case 'R':
    case 'D':
        return m_num != 0;
    case 'L':
        return m_log;
    default:
        return false;
    }
}

double THB_ITEM::AsNumber() const
{
    switch (m_type) {
    case 'N':
        return m_int;
    case 'R':
    case 'D':
        return m_num;
    case 'L':
        return m_log ? 1 : 0;
    default:
        // Texts, arrays and nil read 0.
        return 0;
    }
}

int32_t THB_ITEM::AsInteger() const
{
    switch (m_type) {
    case 'N':
        return m_int;
    case 'L':
        return m_log ? 1 : 0;
    case 'R': {
        // To the nearest whole number as printf's "%.0f" rounds; beyond the
        // 32-bit range (or not a number) the result is 0.
        if (!std::isfinite(m_num))
            return 0;
        // nearbyint follows the current rounding mode. Under the default, halves go to the even
        // neighbour: 2.5 gives 2 and 3.5 gives 4.
        const double r = std::nearbyint(m_num);
        if (r < double(std::numeric_limits<int32_t>::min()) || r > double(std::numeric_limits<int32_t>::max()))
            return 0;
        return static_cast<int32_t>(r);
    }
    default:
        return 0;
    }
}

QByteArray THB_ITEM::AsText() const
{
    QByteArray out;
    // Gives whatever prefix fits the default limit, without telling whether the text was cut.
    AppendText(out, kDefaultTextLimit, 0);
    return out;
}

bool THB_ITEM::AsTextLimited(QByteArray &out, qsizetype maxBytes) const
{
    out.clear();
    return AppendText(out, maxBytes, 0);
}

bool THB_ITEM::AppendText(QByteArray &out, qsizetype maxBytes, int depth) const
{
    // Appends s whole when it fits. Otherwise it appends only the bytes still allowed and returns
    // false, so every caller stops at once. With maxBytes 5 and out "{1,2", appending ",3" adds
    // "," and fails.
    auto append = [&out, maxBytes](const QByteArray &s) {
        if (out.size() + s.size() > maxBytes) {
            out.append(s.left(std::max<qsizetype>(0, maxBytes - out.size())));
            return false;
        }
        out.append(s);
        return true;
    };
    switch (m_type) {
    case 'C':
        return append(m_str);
    case 'N':
        return append(QByteArray::number(m_int));
    case 'R':
        return append(RealToText(m_num));
    case 'D':
        return append(DateToText(m_num));
    case 'L':
        return append(m_log ? QByteArrayLiteral(".T.") : QByteArrayLiteral(".F."));
    case 'A': {
        if (depth >= kMaxTextDepth)
            return append(QByteArrayLiteral("{...}"));
        if (!append(QByteArrayLiteral("{")))
            return false;
        bool first = true;
        // An array value without a payload prints as "{}".
        static const std::vector<std::unique_ptr<THB_ITEM>> none;
        for (const auto &element : m_array ? m_array->Elements : none) {
            const THB_ITEM &e = *element;
            if (!first && !append(QByteArrayLiteral(",")))
                return false;
            first = false;
            // Text elements are quoted, but a top-level text is not: an array of 1, "a" and an
            // array holding .T. reads {1,"a",{.T.}}.
            if (e.m_type == 'C') {
                if (!append(QByteArrayLiteral("\"")) || !append(e.m_str) || !append(QByteArrayLiteral("\"")))
                    return false;
            } else if (!e.AppendText(out, maxBytes, depth + 1)) {
                return false;
            }
        }
        return append(QByteArrayLiteral("}"));
    }
    // Nil, and any other kind, adds nothing and counts as success.
    default:
        return true;
    }
}

QByteArray THB_ITEM::RealToText(double x)
{
    if (std::isnan(x))
        return QByteArrayLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QByteArrayLiteral("INF") : QByteArrayLiteral("-INF");
    if (x == 0)
        return QByteArrayLiteral("0");
    // 15 significant digits, rounded once; snprintf's "%e" does not depend on
    // the user's locale for anything but the separator, which we never read.
    char buf[64];
    // "%.14e" gives one digit, 14 decimals and the exponent. For example, 1234.5 becomes
    // 1.23450000000000e+03, which leaves digits 12345 and exponent 3 once the trailing zeros are
    // removed.
    std::snprintf(buf, sizeof buf, "%.14e", x);
    const char *p = buf;
    QByteArray out;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    QByteArray digits;
    // Only digits are collected, so the decimal separator is skipped whatever it is.
    while (*p && *p != 'e' && *p != 'E') {
        if (*p >= '0' && *p <= '9')
            digits += *p;
        ++p;
    }
    const int exponent = (*p) ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    // With exponent 3, the first 4 digits form the integer part, giving 1234.5. The value 100
    // gives digits 1 and exponent 2, padded to 100. The value 0.001 gives exponent -3 and "0." +
    // "00" + "1".
    if (exponent >= 15 || exponent < -5) {
        out += digits.at(0);
        if (digits.size() > 1)
            out += '.' + digits.mid(1);
        out += 'E' + QByteArray::number(exponent);
    } else if (exponent >= 0) {
        const qsizetype intDigits = exponent + 1;
        if (digits.size() <= intDigits) {
            out += digits + QByteArray(intDigits - digits.size(), '0');
        } else {
            out += digits.left(intDigits) + '.' + digits.mid(intDigits);
        }
    } else {
        out += "0." + QByteArray(-exponent - 1, '0') + digits;
    }
    return out;
}

QByteArray THB_ITEM::DateToText(double dayNumber)
{
    // Day numbers far outside any calendar give no text rather than garbage.
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 1e8)
        return {};
    // floor drops the time of day and rounds down for negatives: 1.75 gives 1899-12-31, and -0.5
    // gives 1899-12-29.
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(dayNumber)));
    if (!date.isValid())
        return {};
    return DateText(date).toUtf8();
}

} // namespace vorn
