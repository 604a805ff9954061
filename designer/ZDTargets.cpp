// Target loading: the tool list, the four palettes and the target settings.
#include "ZDFrame.h"

#include "Folders.h"
#include "Images.h"
#include "Names.h"
#include "TargetFile.h"
#include "ZDApp.h"

#include <wx/dcmemory.h>
#include <wx/generic/statbmpg.h>
#include <wx/graphics.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>

namespace {

// The picture with white text drawn on it with its top-left at (x, y)
// through a graphics context (anti-aliased), black masked; the text's width
// in pixels goes to `width` when asked for.
wxBitmap PictureWithText(DesignerImage picture, const wxString& text, const wxFont& font, double x,
                         double y, double* width = nullptr)
{
    wxBitmap bitmap = UnmaskedPictureBitmap(picture);
    if (bitmap.IsOk()) {
        wxMemoryDC dc(bitmap);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        if (gc) {
            gc->SetFont(font, *wxWHITE);
            gc->DrawText(text, x, y);
            if (width) {
                double height = 0;
                gc->GetTextExtent(text, width, &height);
            }
        }
    }
    RemaskBlack(bitmap);
    return bitmap;
}

const wxEventTypeTag<wxMouseEvent>* const tool_mouse_events[] = {&wxEVT_LEFT_DOWN, &wxEVT_LEFT_UP, &wxEVT_MOTION};

} // namespace

bool ZDFrame::LoadTarget(const wxString& model)
{
    const wxString path = FindTargetFile(GetTargetPath(), model.empty() ? target_model : model);
    if (path.empty())
        return false;
    if (!model.empty())
        target_model = model;

    sysfuncs.Empty();
    ToolDeleteAll(m_paletteEvents);
    ToolDeleteAll(m_paletteActions);
    ToolDeleteAll(m_paletteFlow);
    ToolDeleteAll(m_paletteCompute);
    SharedParams.Clear();

    const IniFile file(path);
    const TargetSettings settings = ReadTargetSettings(file);
    transfer_program = settings.transfer;
    properties_program = settings.properties;
    boot_value = settings.boot;

    wxScrolledWindow* const palettes[4] = {m_paletteEvents, m_paletteActions, m_paletteFlow,
                                           m_paletteCompute};
    for (int c = 0; c < 4; ++c) {
        const wxString section = target_categories[c].section;
        for (int index = 0;; ++index) {
            const wxString key = file.GetKey(section, index);
            if (key.empty())
                break;
            ToolAdd(palettes[c], key, file.GetString(section, key, wxString()),
                    target_categories[c].word, file);
        }
        palettes[c]->Layout();
        palettes[c]->FitInside();
    }

    // System functions, string size and shared parameters.
    ApplyTargetSettings(settings, SharedParams);

    if (theZDApp)
        theZDApp->help_context = 0;
    SetHelpContext(target_model);
    return true;
}

bool ZDFrame::ToolAdd(wxScrolledWindow* palette, const wxString& key, const wxString& entry,
                      const wxString& category, const IniFile& file)
{
    wxString caption;
    ToolInfo* tool = NewToolRecord(file, category, key, entry, &caption);
    if (!tool)
        return false;
    const ToolImageSet set = ToolImagesFor(category, key);

    const wxBitmap listbmp = PictureWithText(set.palette, key, Fonts[0], 30, 2);
    auto* control = new wxGenericStaticBitmap(palette, tool->id, listbmp, wxDefaultPosition,
                                              wxDefaultSize, 0, wxT("staticBitmap"));
    control->SetToolTip(tool->description);
    palette->GetSizer()->Add(control, 0, wxALL | wxEXPAND, 5);

    double captionWidth = 0;
    const wxBitmap face = PictureWithText(set.face, caption, Fonts[1], 24, 2, &captionWidth);
    if (set.face2 != IMG_COUNT)
        tool->dragbmp2 = std::make_unique<BlockBitmap>(PictureWithText(set.face2, caption, Fonts[1], 24, 2));

    for (const auto* type : tool_mouse_events)
        control->Bind(*type, &ZDFrame::OnToolMouseEvent, this);

    tool->listbmp = std::make_unique<BlockBitmap>(listbmp);
    tool->dragbmp = std::make_unique<BlockBitmap>(face);
    tool->paramoffset = std::max(int(captionWidth + 0.5) + 36, 50);

    tool->next = Tools.next;
    Tools.next = tool;
    return true;
}

void ZDFrame::ToolDeleteAll(wxScrolledWindow* palette)
{
    wxSizer* sizer = palette->GetSizer();
    if (!sizer)
        return;
    for (wxSizerItem* item : sizer->GetChildren()) {
        wxWindow* control = item->GetWindow();
        if (!control)
            continue;
        for (const auto* type : tool_mouse_events)
            control->Unbind(*type, &ZDFrame::OnToolMouseEvent, this);
        ToolInfo* prev = &Tools;
        while (prev->next && prev->next->id != control->GetId())
            prev = prev->next;
        if (ToolInfo* tool = prev->next) {
            prev->next = tool->next;
            delete tool; // its images go with it
        }
    }
    sizer->Clear(false);
    palette->DestroyChildren();
}

bool ZDFrame::IsTargetInstalled(const wxString& model) const
{
    for (const wxString& entry : target_list) {
        if (ModelOfEntry(entry).IsSameAs(model, false))
            return true;
    }
    return false;
}
