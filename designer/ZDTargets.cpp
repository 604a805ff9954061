// Target loading: the tool list, the four palettes and the target settings.
#include "ZDFrame.h"

#include "Folders.h"
#include "Images.h"
#include "Names.h"
#include "TargetFile.h"
#include "ToolPictures.h"
#include "ZDApp.h"

#include <wx/sizer.h>

#include <algorithm>
#include <memory>

namespace {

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

    PalettePage* const pages[4] = {m_paletteEvents, m_paletteActions, m_paletteFlow, m_paletteCompute};
    for (int c = 0; c < 4; ++c) {
        const wxString section = target_categories[c].section;
        for (int index = 0;; ++index) {
            const wxString key = file.GetKey(section, index);
            if (key.empty())
                break;
            ToolAdd(pages[c], key, file.GetString(section, key, wxString()), target_categories[c].word,
                    file);
        }
        pages[c]->LayoutTools();
    }

    // System functions, string size and shared parameters.
    ApplyTargetSettings(settings, SharedParams);

    if (theZDApp)
        theZDApp->help_context = 0;
    SetHelpContext(target_model);
    return true;
}

bool ZDFrame::ToolAdd(PalettePage* page, const wxString& key, const wxString& entry,
                      const wxString& category, const IniFile& file)
{
    wxString caption;
    ToolInfo* tool = NewToolRecord(file, category, key, entry, &caption);
    if (!tool)
        return false;
    const ToolImageSet set = ToolImagesFor(category, key);

    // The pictures are drawn, and the fonts found, when first shown or
    // asked for.
    tool->listbmp = std::make_unique<ToolPicture>(set.palette, key, Fonts[0], wxPoint(30, 2));
    tool->dragbmp = std::make_unique<ToolPicture>(set.face, caption, Fonts[1], wxPoint(24, 2));
    if (set.face2 != IMG_COUNT)
        tool->dragbmp2 = std::make_unique<ToolPicture>(set.face2, caption, Fonts[1], wxPoint(24, 2));
    // The parameter offset waits for the face's first use (ParamOffsetOf).

    tool->next = Tools.next;
    Tools.next = tool;
    // Its control is made with the palette (AddToolControl).
    page->AddTool(*tool);
    return true;
}

void ZDFrame::AddToolControl(wxScrolledWindow* palette, const ToolInfo& tool)
{
    auto* control =
        new PaletteToolControl(palette, tool.id, static_cast<const ToolPicture&>(*tool.listbmp));
    control->SetToolTip(tool.description);
    palette->GetSizer()->Add(control, 0, wxALL | wxEXPAND, 5);
    for (const auto* type : tool_mouse_events)
        control->Bind(*type, &ZDFrame::OnToolMouseEvent, this);
}

void ZDFrame::ToolDeleteAll(PalettePage* page)
{
    // Faces are found by their tool pictures, which go now.
    Faces->Forget();
    Findings.Forget();
    if (page->HasPalette()) {
        for (wxWindow* control : page->Palette()->GetChildren()) {
            for (const auto* type : tool_mouse_events)
                control->Unbind(*type, &ZDFrame::OnToolMouseEvent, this);
        }
    }
    // One record per tool added, each the first of the list with its id.
    for (int id : page->ToolIds()) {
        ToolInfo* prev = &Tools;
        while (prev->next && prev->next->id != id)
            prev = prev->next;
        if (ToolInfo* tool = prev->next) {
            prev->next = tool->next;
            delete tool; // its images go with it
        }
    }
    page->RemoveTools();
}

bool ZDFrame::IsTargetInstalled(const wxString& model) const
{
    for (const wxString& entry : target_list) {
        if (ModelOfEntry(entry).IsSameAs(model, false))
            return true;
    }
    return false;
}
