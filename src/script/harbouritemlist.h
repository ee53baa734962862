#pragma once
// An ordered list of script values, indexed from 0: the arguments of every
// call into a host function or a script function, and the interpreter's
// stacks. Adding a value stores a copy; the caller keeps what it passed.

#include "script/harbouritem.h"

#include <memory>
#include <vector>

namespace vorn {

class THB_ITEMLIST
{
public:
    THB_ITEMLIST() = default;
    THB_ITEMLIST(const THB_ITEMLIST &other);
    THB_ITEMLIST &operator=(const THB_ITEMLIST &other);
    THB_ITEMLIST(THB_ITEMLIST &&) noexcept = default;
    THB_ITEMLIST &operator=(THB_ITEMLIST &&) noexcept = default;

    // Each returns the stored value.
    THB_ITEM *Add(const THB_ITEM *v);
    THB_ITEM *Add(const THB_ITEM &v) { return Add(&v); }
    THB_ITEM *AddInteger(int32_t n);
    THB_ITEM *AddText(const QByteArray &s);
    THB_ITEM *AddLogical(bool b);
    THB_ITEM *AddReal(double x);
    THB_ITEM *InsertFirst(const THB_ITEM *v);
    THB_ITEM *InsertFirst(const THB_ITEM &v) { return InsertFirst(&v); }

    // None when i is out of range.
    THB_ITEM *Items(int i) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    THB_ITEM *First() const { return Items(0); }
    THB_ITEM *Last() const { return Items(Count() - 1); }

    // Out-of-range indexes are ignored.
    void Delete(int i);
    void RemoveLast(int n = 1);
    void Clear();
    // Moves the last n values, in their order, to the front of `target`.
    void MoveLastToFront(int n, THB_ITEMLIST &target);

    bool IsArray(int i) const;
    bool IsLogical(int i) const;
    bool IsChar(int i) const;
    bool IsNumeric(int i) const;
    // True also when i is out of range.
    bool IsNil(int i) const;

private:
    std::vector<std::unique_ptr<THB_ITEM>> m_items;
};

} // namespace vorn
