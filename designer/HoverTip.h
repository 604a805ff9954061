// HoverTip: the tip shown at the mouse over the worksheet (drop rules,
// block explanations, warnings). Unlike the toolkit's tip window, which on
// GTK grabs the keyboard and the mouse of the whole program, it takes no
// input: typing goes on where it was while a tip shows, and a click goes
// where the user clicked. It closes when the mouse leaves its bounding
// rectangle (its owner looks on every timer tick), when it is clicked, or
// when its owner closes it.
#pragma once

#include <wx/arrstr.h>
#include <wx/popupwin.h>

class HoverTip : public wxPopupWindow {
public:
    // Shows `text`, lines wrapped at `width` pixels, just below the mouse.
    // `*holder` is cleared when the tip closes.
    HoverTip(wxWindow* parent, const wxString& text, int width, HoverTip** holder,
             const wxRect& bounds);
    ~HoverTip() override;

    // Hides the tip at once and frees it when the program is idle; the
    // holder is cleared first.
    void Dismiss();
    // Dismisses the tip when the mouse (a screen position) lies outside its
    // bounding rectangle; true when it did.
    bool DismissIfMouseLeft(const wxPoint& mouse);

private:
    void OnPaint(wxPaintEvent& event);
    void OnClick(wxMouseEvent& event);

    wxWindow* m_view;
    wxArrayString m_lines;
    HoverTip** m_holder;
    wxRect m_bounds;
};
