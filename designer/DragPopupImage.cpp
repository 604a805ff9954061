#include "DragPopupImage.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/popupwin.h>
#include <wx/region.h>

DragPopupImage::DragPopupImage(const wxBitmap& picture, const wxColour& background)
    : m_picture(picture), m_background(background)
{
}

DragPopupImage::~DragPopupImage()
{
    EndDrag();
    if (m_popup)
        m_popup->Destroy();
}

void DragPopupImage::BeginDrag(const wxPoint& hotspot, wxWindow* owner,
                               std::function<void()> onCaptureLost)
{
    m_hotspot = hotspot;
    m_owner = owner;
    m_onCaptureLost = std::move(onCaptureLost);

    if (!m_popup) {
        // Shaped by the picture's mask, so that only the picture's own
        // pixels cover what lies below. Where the window system keeps the
        // window rectangular, the transparent pixels show the background
        // colour instead.
        m_popup = new wxPopupWindow(owner, wxBORDER_NONE | wxFRAME_SHAPED);
        m_popup->SetSize(m_picture.GetSize());
        if (m_picture.GetMask())
            m_popup->SetShape(wxRegion(m_picture));
        wxBitmap opaque(m_picture.GetSize());
        {
            wxMemoryDC dc(opaque);
            dc.SetBackground(wxBrush(m_background));
            dc.Clear();
            dc.DrawBitmap(m_picture, 0, 0, true);
        }
        m_popup->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_popup->Bind(wxEVT_PAINT, [this, opaque](wxPaintEvent&) {
            wxPaintDC dc(m_popup);
            dc.DrawBitmap(opaque, 0, 0, false);
        });
        // Should the owner go first, the popup goes with it.
        m_popup->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == m_popup)
                m_popup = nullptr;
            event.Skip();
        });
    }

    if (!owner->HasCapture()) {
        owner->CaptureMouse();
        m_capturing = true;
        owner->Bind(wxEVT_MOUSE_CAPTURE_LOST, &DragPopupImage::OnCaptureLost, this);
    }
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
