/*
 * Keeps script values in a vector of unique_ptr, so a pointer returned by Add, InsertFirst or
 * Items stays valid while that value is in the list, even as the vector grows or shifts. Each add
 * copies into a fresh item, and the typed adders call Add(nullptr) and then set the value. Reads
 * and deletes check the index first.
 */
#include "script/harbouritemlist.h"

#include <algorithm>

namespace vorn {

THB_ITEMLIST::THB_ITEMLIST(const THB_ITEMLIST &other)
{
    *this = other;
}

// Builds the copy in a local vector and moves it in only at the end, so a throw midway leaves this
// list as it was.
THB_ITEMLIST &THB_ITEMLIST::operator=(const THB_ITEMLIST &other)
{
    if (this != &other) {
        std::vector<std::unique_ptr<THB_ITEM>> items;
        items.reserve(other.m_items.size());
        for (const auto &v : other.m_items)
            items.push_back(std::make_unique<THB_ITEM>(*v));
        m_items = std::move(items);
    }
    return *this;
}

THB_ITEM *THB_ITEMLIST::Add(const THB_ITEM *v)
{
    auto item = std::make_unique<THB_ITEM>();
    item->Assign(v);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

THB_ITEM *THB_ITEMLIST::AddInteger(int32_t n)
{
    THB_ITEM *item = Add(nullptr);
    item->SetInteger(n);
    return item;
}

THB_ITEM *THB_ITEMLIST::AddText(const QByteArray &s)
{
    THB_ITEM *item = Add(nullptr);
    item->SetText(s);
    return item;
}

THB_ITEM *THB_ITEMLIST::AddLogical(bool b)
{
    THB_ITEM *item = Add(nullptr);
    item->SetLogical(b);
    return item;
}

THB_ITEM *THB_ITEMLIST::AddReal(double x)
{
    THB_ITEM *item = Add(nullptr);
    item->SetReal(x);
    return item;
}

THB_ITEM *THB_ITEMLIST::InsertFirst(const THB_ITEM *v)
{
    auto item = std::make_unique<THB_ITEM>();
    item->Assign(v);
    m_items.insert(m_items.begin(), std::move(item));
    return m_items.front().get();
}

THB_ITEM *THB_ITEMLIST::Items(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return m_items[size_t(i)].get();
}

void THB_ITEMLIST::Delete(int i)
{
    if (i >= 0 && i < Count())
        m_items.erase(m_items.begin() + i);
}

void THB_ITEMLIST::RemoveLast(int n)
{
    // Zero or negative n removes nothing, and an n larger than Count stops at the empty list.
    for (; n > 0 && !m_items.empty(); --n)
        m_items.pop_back();
}

void THB_ITEMLIST::Clear()
{
    while (!m_items.empty())
        m_items.pop_back();
}

void THB_ITEMLIST::MoveLastToFront(int n, THB_ITEMLIST &target)
{
    // n is clamped to 0..Count. For example, this [a,b,c] with target [x] and n 2 gives target
    // [b,c,x] and leaves this [a].
    n = std::clamp(n, 0, Count());
    auto from = m_items.end() - n;
    target.m_items.insert(target.m_items.begin(), std::make_move_iterator(from), std::make_move_iterator(m_items.end()));
    m_items.erase(from, m_items.end());
}

bool THB_ITEMLIST::IsArray(int i) const
{
    const THB_ITEM *v = Items(i);
    return v && v->ItemType() == 'A';
}

bool THB_ITEMLIST::IsLogical(int i) const
{
    const THB_ITEM *v = Items(i);
    return v && v->ItemType() == 'L';
}

bool THB_ITEMLIST::IsChar(int i) const
{
    const THB_ITEM *v = Items(i);
    return v && v->ItemType() == 'C';
}

bool THB_ITEMLIST::IsNumeric(int i) const
{
    const THB_ITEM *v = Items(i);
    return v && v->IsNumeric();
}

bool THB_ITEMLIST::IsNil(int i) const
{
    const THB_ITEM *v = Items(i);
    return !v || v->ItemType() == 'U';
}

} // namespace vorn
