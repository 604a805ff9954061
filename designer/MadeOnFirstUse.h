// MadeOnFirstUse: a part of the main window that is made the first time it
// is used, for the controls and menus that its first showing does not need.
// It stands where a plain pointer would, so that the code using the part
// does not change: `->` and the conversion to a pointer make the part (with
// the maker set by SetMaker) when it is not there yet; IsMade tells whether
// it is there without making it.
//
// A window belongs to its parent; a part that nothing else owns (a pop-up
// menu) is made with `Owned` true and deleted with its holder.
#pragma once

#include <functional>
#include <utility>

template <class Part, bool Owned = false>
class MadeOnFirstUse {
public:
    MadeOnFirstUse() = default;
    MadeOnFirstUse(const MadeOnFirstUse&) = delete;
    MadeOnFirstUse& operator=(const MadeOnFirstUse&) = delete;
    ~MadeOnFirstUse()
    {
        if constexpr (Owned)
            delete m_part;
    }

    void SetMaker(std::function<Part*()> make) { m_make = std::move(make); }

    Part* Get() const
    {
        if (!m_part && m_make)
            m_part = m_make();
        return m_part;
    }
    Part* operator->() const { return Get(); }
    operator Part*() const { return Get(); }

    bool IsMade() const { return m_part != nullptr; }

private:
    std::function<Part*()> m_make;
    mutable Part* m_part = nullptr;
};
