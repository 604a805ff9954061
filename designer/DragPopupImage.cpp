#include "DragPopupImage.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/popupwin.h>
#include <wx/region.h>

namespace {

// The popup that shows the picture: shaped by the picture's mask, so that
// only the picture's own pixels cover what lies below. Where the window
// system keeps the window rectangular, the transparent pixels show the
// background colour instead.
class PicturePopup : public wxPopupWindow {
public:
    explicit PicturePopup(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_NONE | wxFRAME_SHAPED)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.DrawBitmap(m_opaque, 0, 0, false);
        });
    }
    ~PicturePopup() override;

    void SetPicture(const wxBitmap& picture, const wxColour& background)
    {
        SetSize(picture.GetSize());
        // A mask-less picture fills its rectangle; the shape of an earlier
        // picture goes.
        SetShape(picture.GetMask() ? wxRegion(picture) : wxRegion());
        m_opaque = wxBitmap(picture.GetSize());
        {
            wxMemoryDC dc(m_opaque);
            dc.SetBackground(wxBrush(background));
            dc.Clear();
            dc.DrawBitmap(picture, 0, 0, true);
        }
        Refresh();
    }

private:
    wxBitmap m_opaque;
};

// A popup hidden after its drag, kept for the next drag over the same
// owner: a drag begins by showing the picture, and making a new window and
// showing it for the first time takes the window system about twice as
// long as showing one again. Goes with its owner.
PicturePopup* spare = nullptr;

// Should the owner go first, a kept popup goes with it.
PicturePopup::~PicturePopup()
{
    if (spare == this)
        spare = nullptr;
}

} // namespace

DragPopupImage::DragPopupImage(const wxBitmap& picture, const wxColour& background)
    : m_picture(picture), m_background(background)
{
}

DragPopupImage::~DragPopupImage()
{
    EndDrag();
    if (!m_popup)
        return;
    m_popup->Unbind(wxEVT_DESTROY, &DragPopupImage::OnPopupDestroyed, this);
    if (spare) {
        m_popup->Destroy();
        return;
    }
    m_popup->Hide();
    spare = static_cast<PicturePopup*>(m_popup);
}

void DragPopupImage::BeginDrag(const wxPoint& hotspot, wxWindow* owner,
                               std::function<void()> onCaptureLost)
{
    m_hotspot = hotspot;
    m_owner = owner;
    m_onCaptureLost = std::move(onCaptureLost);

    if (!m_popup) {
        PicturePopup* popup = nullptr;
        if (spare && spare->GetParent() == owner) {
            popup = spare;
            spare = nullptr;
        } else {
            popup = new PicturePopup(owner);
        }
        popup->SetPicture(m_picture, m_background);
        m_popup = popup;
        m_popup->Bind(wxEVT_DESTROY, &DragPopupImage::OnPopupDestroyed, this);
    }

    if (!owner->HasCapture()) {
        owner->CaptureMouse();
        m_capturing = true;
        owner->Bind(wxEVT_MOUSE_CAPTURE_LOST, &DragPopupImage::OnCaptureLost, this);
    }
}

void DragPopupImage::OnPopupDestroyed(wxWindowDestroyEvent& event)
{
    if (event.GetEventObject() == m_popup)
        m_popup = nullptr;
    event.Skip();
}

void DragPopupImage::EndDrag()
{
    if (!m_capturing)
        return;
    m_capturing = false;
    m_owner->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &DragPopupImage::OnCaptureLost, this);
    if (m_owner->HasCapture())
        m_owner->ReleaseMouse();
}

void DragPopupImage::OnCaptureLost(wxMouseCaptureLostEvent& WXUNUSED(event))
{
    m_capturing = false;
    m_owner->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &DragPopupImage::OnCaptureLost, this);
    if (m_onCaptureLost)
        m_onCaptureLost();
}

void DragPopupImage::Move(const wxPoint& position)
{
    if (m_popup && m_owner)
        m_popup->SetPosition(m_owner->ClientToScreen(position) - m_hotspot);
}

void DragPopupImage::Show()
{
    if (m_popup && !m_popup->IsShown()) {
        m_popup->Show();
        m_popup->Update();
    }
}

void DragPopupImage::Hide()
{
    if (m_popup)
        m_popup->Hide();
}

bool DragPopupImage::IsShown() const
{
    return m_popup && m_popup->IsShown();
}

wxPoint DragPopupImage::GetScreenPosition() const
{
    return m_popup ? m_popup->GetPosition() : wxDefaultPosition;
}

wxSize DragPopupImage::GetShownSize() const
{
    return m_popup ? m_popup->GetSize() : wxSize();
}
