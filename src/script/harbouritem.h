#pragma once
// One value of a build script: an entry of the interpreter's stack, a memory
// variable, an argument of a host function or its result.
//
// Kinds, by the letter `valtype` reports: U nil, C character (a byte string),
// N 32-bit integer, R double, D date (day number from 1899-12-30 plus the time
// of day as fraction), L logical, A array.
//
// Arrays are references, as in the language: copying an array value copies
// the reference, so `b := a` then `b[1] := 9` changes the one array both
// variables name. An array can never contain itself: a store that would close
// such a loop is refused (see CanHold).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

class THB_ITEM;
class THB_ITEMLIST;

// The shared payload of an array value. Its identity is the identity every
// value naming the array reports.
struct THB_ARRAY
{
    THB_ARRAY();
    ~THB_ARRAY();
    THB_ARRAY(const THB_ARRAY &) = delete;
    THB_ARRAY &operator=(const THB_ARRAY &) = delete;

    // Elements never move in memory, so a pointer to one stays valid while
    // the array grows.
    std::vector<std::unique_ptr<THB_ITEM>> Elements;
    int64_t Identity;
    // How many array elements refer to this array. An array no element
    // refers to cannot be reached from any other array, which spares the
    // loop check a walk.
    int64_t ContainedIn = 0;

    THB_ITEM *NewElement();
};

class THB_ITEM
{
public:
    THB_ITEM();
    // A new value (with an identity of its own) assigned from `source`.
    THB_ITEM(const THB_ITEM &source);
    THB_ITEM(THB_ITEM &&source) noexcept;
    // Assign: the target keeps its own identity unless the source is an array.
    THB_ITEM &operator=(const THB_ITEM &source);
    THB_ITEM &operator=(THB_ITEM &&source) noexcept;
    ~THB_ITEM();

    // Draws a number no other value of this process has had.
    static int64_t NewIdentity();

    char ItemType() const { return m_type; }
    QString ValType() const { return QString(QLatin1Char(m_type)); }
    // C: bytes; A: elements; D: 10; L: 1; otherwise 0.
    int32_t ItemLen() const;
    const QByteArray &StrValue() const { return m_str; }
    int32_t IntValue() const { return m_int; }
    double NumValue() const { return m_num; }
    bool LogValue() const { return m_log; }
    // Numbers only: the width and decimals Str() gives the value with one
    // argument, when they are known (a table field, Val, Str's own result);
    // -1 when not. Every Set... forgets them; copies keep them.
    int NumWidth() const { return m_width; }
    int NumDecimals() const { return m_decimals; }
    void SetNumLength(int width, int decimals)
    {
        m_width = int16_t(width);
        m_decimals = int16_t(decimals);
    }
    int64_t Identity() const;
    bool ByRef() const { return m_byRef; }
    void SetByRef(bool byRef) { m_byRef = byRef; }

    bool IsNil() const { return m_type == 'U'; }
    bool IsArray() const { return m_type == 'A'; }
    bool IsText() const { return m_type == 'C'; }
    bool IsNumeric() const { return m_type == 'N' || m_type == 'R'; }

    void Clear();
    // Copies kind and payload; an absent source leaves the value nil.
    void Assign(const THB_ITEM *source);
    // A value of its own: arrays (and the arrays in them) are copied, not
    // shared, so the copy may live on another thread.
    THB_ITEM DeepCopy() const;
    void Assign(const THB_ITEM &source) { Assign(&source); }

    void SetInteger(int32_t n);
    void SetText(const QByteArray &s);
    void SetLogical(bool b);
    void SetDate(double d);
    void SetReal(double x);
    // A new array of n nil elements (n below 0 counts as 0).
    void MakeArray(int32_t n);
    // A new array holding copies of the list's values, in order.
    void ArrayFromList(const THB_ITEMLIST &list);

    // Arrays only: appends a copy of v (nil when absent). Returns false when
    // nothing was appended (not an array, or v would make a loop).
    bool AddElement(const THB_ITEM *v = nullptr);
    bool AddElement(const THB_ITEM &v) { return AddElement(&v); }
    // i below 0 counts from the end (-1 is the last). For an array the target
    // receives the element, for a text the one-byte text at i; out of range
    // leaves the target untouched and returns false.
    bool GetElement(int32_t i, THB_ITEM &target) const;
    // Arrays only, 1 <= i <= count. Returns false when nothing was stored.
    bool SetElement(int32_t i, const THB_ITEM &v);
    bool SetElementText(int32_t i, const QByteArray &s);
    // The element i (1-based) itself, or none.
    THB_ITEM *Element(int32_t i);
    const THB_ITEM *Element(int32_t i) const;
    // False when storing v into this array would make the array contain itself.
    bool CanHold(const THB_ITEM &v) const;
    // Whether both values name the same array.
    bool SameArray(const THB_ITEM &other) const;

    bool AsLogical() const;
    double AsNumber() const;
    int32_t AsInteger() const;
    QByteArray AsText() const;
    // AsText that gives up (returns false, `out` holding a prefix) once the
    // text would pass `maxBytes`; nested arrays deeper than the writer's limit
    // read "{...}".
    bool AsTextLimited(QByteArray &out, qsizetype maxBytes) const;

    // The text form of a real: up to 15 significant digits, "." as decimal
    // separator whatever the locale, exponent form (1E20) from 1E15 up and
    // below 0.00001.
    static QByteArray RealToText(double x);
    // The date of a day number, in the user's short date format.
    static QByteArray DateToText(double dayNumber);

private:
    friend struct THB_ARRAY;
    // Every change of the array reference goes through here, so that the
    // containment count of arrays stays right.
    void Hold(std::shared_ptr<THB_ARRAY> array);
    bool AppendText(QByteArray &out, qsizetype maxBytes, int depth) const;

    char m_type = 'U';
    bool m_log = false;
    bool m_byRef = false;
    bool m_element = false; // lives inside an array
    int16_t m_width = -1;
    int16_t m_decimals = -1;
    int32_t m_int = 0;
    double m_num = 0;
    int64_t m_identity;
    QByteArray m_str;
    std::shared_ptr<THB_ARRAY> m_array;
};

} // namespace vorn
