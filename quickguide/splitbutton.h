// SplitButton: a push button with a main part (label and optional bitmap)
// and a narrow arrow part at its right edge. A click on the main part sends
// an ordinary button event; a press on the arrow part lets the owner fill
// the drop-down menu through a callback and pops it up below the button.
// Both parts are drawn by the platform's native renderer.
#ifndef SPLITBUTTON_H
#define SPLITBUTTON_H

#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/panel.h>

// Fills the menu before it pops up; the menu keeps its items between
// presses, so the callback removes old ones first.
typedef void (*SplitButtonMenuCallback)(wxMenu* menu, void* userdata);

class SplitButton : public wxPanel {
public:
    SplitButton();
    SplitButton(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0);
    ~SplitButton() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0);
    void SetMenuCallback(SplitButtonMenuCallback callback, void* userdata);
    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override;
    void SetBitmap(const wxBitmap& bitmap);
    void SetButtonStyle(long style);
    // Replaces the menu by the one of that name in the XML resources (none
    // when it is missing). Defined with the XML-resource handler, in the
    // library quickguide_xrc and in the module the programs load
    // (splitbutton_module.h).
    void LoadMenu(const wxString& name);
    bool Enable(bool enable = true) override;

    // Renderer flags of the two parts: 0, wxCONTROL_PRESSED,
    // wxCONTROL_CURRENT or wxCONTROL_DISABLED.
    int GetMainState() const { return mainState; }
    int GetArrowState() const { return arrowState; }
    wxMenu* GetMenu() const { return menu; }

    // Draws the button as its paint handler does.
    void Draw(wxDC& dc);

private:
    void UpdateMinSize();
    void SetStates(int state);
    void OnPaint(wxPaintEvent& event);
    void OnLeftButtonUp(wxMouseEvent& event);
    void OnLeftButtonDown(wxMouseEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnMouseEnter(wxMouseEvent& event);

    int mainState = 0;
    int arrowState = 0;
    bool enabled = true;
    int arrowWidth = 20;
    wxString label;
    wxMenu* menu = nullptr;
    SplitButtonMenuCallback menuCallback = nullptr;
    void* userData = nullptr;
    wxBitmap bitmap;
    long buttonStyle = 0;
};

#endif
