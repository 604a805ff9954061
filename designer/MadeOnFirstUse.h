// MadeOnFirstUse: a window that is made the first time it is used, for the
// controls of the main window that its first showing does not need. It
// stands where a plain window pointer would, so that the code using the
// window does not change: `->` and the conversion to a pointer make the
// window (with the maker set by SetMaker) when it is not there yet; IsMade
// tells whether it is there without making it.
#pragma once

#include <functional>
#include <utility>

template <class Window>
class MadeOnFirstUse {
public:
    void SetMaker(std::function<Window*()> make) { m_make = std::move(make); }

    Window* Get() const
    {
        if (!m_window && m_make)
            m_window = m_make();
        return m_window;
    }
    Window* operator->() const { return Get(); }
    operator Window*() const { return Get(); }

    bool IsMade() const { return m_window != nullptr; }

private:
    std::function<Window*()> m_make;
    mutable Window* m_window = nullptr;
};
