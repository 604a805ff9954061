// The picture that follows the mouse while a tool or block is dragged.
//
// GTK 3 cannot draw on the root window, so the toolkit's screen-wide drag
// image shows nothing there. This one is a borderless popup window, shaped
// by the picture's mask, that is moved with the mouse. While the drag is
// under way the owner window holds the mouse capture, so every mouse event
// of the gesture reaches the owner wherever the pointer is; the capture is
// released by EndDrag, and at the latest when the image is deleted. The
// popup window itself is kept hidden for the next drag over the same owner.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

#include <functional>

class wxPopupWindow;
class wxWindow;

class DragPopupImage : public wxEvtHandler {
public:
    // `background` shows through the picture's transparent pixels where the
    // window cannot take the picture's shape.
    DragPopupImage(const wxBitmap& picture, const wxColour& background);
    ~DragPopupImage() override;
    DragPopupImage(const DragPopupImage&) = delete;
    DragPopupImage& operator=(const DragPopupImage&) = delete;

    // Starts the drag over `owner`, which captures the mouse; `hotspot` is
    // the grab point inside the picture. `onCaptureLost` runs when the
    // system takes the capture away before EndDrag.
    void BeginDrag(const wxPoint& hotspot, wxWindow* owner,
                   std::function<void()> onCaptureLost = {});
    // Releases the mouse capture (once); the picture stays until deleted.
    void EndDrag();
    // Puts the hot spot at `position`, in the owner's client coordinates.
    void Move(const wxPoint& position);
    void Show();
    void Hide();

    bool IsCapturing() const { return m_capturing; }
    bool IsShown() const;
    // Screen position of the picture's top-left corner, and the size of
    // the window that shows it (none before BeginDrag).
    wxPoint GetScreenPosition() const;
    wxSize GetShownSize() const;
    const wxBitmap& GetPicture() const { return m_picture; }

private:
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPopupDestroyed(wxWindowDestroyEvent& event);

    wxBitmap m_picture;
    wxColour m_background;
    wxPoint m_hotspot;
    wxWindow* m_owner = nullptr;
    wxPopupWindow* m_popup = nullptr;
    bool m_capturing = false;
    std::function<void()> m_onCaptureLost;
};
