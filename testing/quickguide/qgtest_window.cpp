#include "qgtest_window.h"

#include <qgframe.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdlib>

#include <gtk/gtk.h>

wxQuickGuideFrame* HelpWindow()
{
    for (wxWindow* w : wxTopLevelWindows) {
        // Frames whose IsAlive is false are passed over, unlike in AnyHelpWindow.
        if (auto* frame = dynamic_cast<wxQuickGuideFrame*>(w); frame && frame->IsAlive())
            return frame;
    }
    return nullptr;
}

bool AnyHelpWindow()
{
    for (wxWindow* w : wxTopLevelWindows) {
        if (dynamic_cast<wxQuickGuideFrame*>(w))
            return true;
    }
    return false;
}

void PaintNow(wxWindow* window)
{
    ASSERT_TRUE(YieldUntil([&] { return window->IsShownOnScreen(); }));
    // The second round paints what the first round's yield left queued.
    for (int i = 0; i < 2; ++i) {
        window->Refresh();
        window->Update();
        wxYield();
    }
}

wxImage Lay(wxQuickGuide* view)
{
    const wxSize size = view->GetClientSize();
    // The size is at least 1 by 1, because a window not yet sized can report a zero client size.
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxMemoryDC dc(bitmap);
        // The memory DC is passed as the renderer's graphics pointer. The inner scope ends the DC,
        // which releases the bitmap for conversion.
        view->renderpage(reinterpret_cast<QG_GRAPHICS*>(static_cast<wxDC*>(&dc)));
    }
    return bitmap.ConvertToImage();
}

namespace {

// Draws the window's widget into an image: what the window shows, taken
// from the window itself rather than from the X server's screen, which GTK
// updates only at its next frame.
wxImage DrawnWindow(wxWindow* window)
{
    GtkWidget* widget = window->GetHandle();
    const int w = gtk_widget_get_allocated_width(widget);
    const int h = gtk_widget_get_allocated_height(widget);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    wxImage image(w, h);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            image.SetRGB(x, y, (row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF);
    }
    cairo_surface_destroy(surface);
    return image;
}

bool AllBlack(const wxImage& image)
{
    const unsigned char* data = image.GetData();
    const size_t size = size_t(image.GetWidth()) * image.GetHeight() * 3;
    return std::all_of(data, data + size, [](unsigned char c) { return c == 0; });
}

} // namespace

wxImage ScreenShot(const std::vector<wxWindow*>& windows)
{
    wxRect area;
    for (wxWindow* w : windows)
        area = area.IsEmpty() ? w->GetScreenRect() : area.Union(w->GetScreenRect());
    wxImage shot(area.width, area.height, true);
    for (wxWindow* w : windows) {
        const wxPoint at = w->GetScreenRect().GetPosition() - area.GetPosition();
        // A window in the middle of a resize draws nothing until GTK has
        // handled it.
        wxImage drawn;
        EXPECT_TRUE(YieldUntil([&] {
            drawn = DrawnWindow(w);
            return !AllBlack(drawn);
        }));
        shot.Paste(drawn, at.x, at.y);
    }
    return shot;
}

void SaveScreenShot(const wxImage& image, const wxString& name)
{
    const char* build = getenv("M2200_BUILD_DIR");
    const wxString folder = wxString(build ? build : ".") + "/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The PNG handler is added only when it is not registered yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(image.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG)) << name;
}
