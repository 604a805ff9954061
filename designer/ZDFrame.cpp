#include "ZDFrame.h"

#include "DesignText.h"
#include "DocumentRules.h"
#include "FileMessages.h"
#include "Folders.h"
#include "Images.h"
#include "Script.h"
#include "Settings.h"
#include "ZDApp.h"

#include <wx/accel.h>
#include <wx/aui/tabart.h>
#include <wx/choicdlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

wxString SettingsPath()
{
    return theZDApp ? theZDApp->settings_path : wxString();
}

// Connects (or disconnects) the worksheet's mouse events that cancel a tip
// besides the left and middle presses, which their own handlers see.
void ConnectWorksheetAside(wxWindow* worksheet, ZDFrame* frame, bool connect)
{
    for (const auto& type :
         {wxEVT_LEAVE_WINDOW, wxEVT_RIGHT_DOWN, wxEVT_AUX1_DOWN, wxEVT_AUX2_DOWN}) {
        if (connect)
            worksheet->Bind(type, &ZDFrame::OnWorksheetMouseAside, frame);
        else
            worksheet->Unbind(type, &ZDFrame::OnWorksheetMouseAside, frame);
    }
}

} // namespace

ZDFrame::ZDFrame(wxWindow* parent)
    : AppFrame(parent, wxID_ANY, wxT("Vesk Blocks"), wxDefaultPosition, wxSize(700, 500),
               wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL)
{
    // The state starts as the member initialisers give it; the undo list
    // holds one empty snapshot.
    undolist.Add(wxString());

    DragInsertMark.reset(LoadPngBitmap(IMG_MARK_INSERT));
    ResetDrag();
    EventTail.reset(LoadPngBitmap(IMG_MARK_EVENT_TAIL));
    FlowTail.reset(LoadPngBitmap(IMG_MARK_FLOW_TAIL));
    FlowTail2.reset(LoadPngBitmap(IMG_MARK_FLOW_TAIL2));
    ErrorMark.reset(LoadPngBitmap(IMG_MARK_ERROR));
    Faces = std::make_unique<FaceStore>(
        FaceStore::Tails{EventTail.get(), FlowTail.get(), FlowTail2.get()}, Fonts[0]);

    BuildWindowParts();

    // Target list: one entry per description file.
    const wxString targetFolder = GetTargetPath();
    for (const wxString& name : ListTargetFiles(targetFolder)) {
        const IniFile file(JoinPath(targetFolder, name));
        target_list.Add(TargetEntryText(name, file.GetString("Settings", "Label", wxString())));
    }

    const IniFile settings(SettingsPath());
    if (!ChooseTarget(settings)) {
        // No target: the close handler runs at once and the window goes
        // as soon as the event loop runs.
        Close();
        return;
    }
    LoadTarget(wxString());

    // Folders the user has not chosen yet start in the documents folder.
    media_folder = settings.GetString("Recent", "media-path", wxString());
    if (media_folder.empty())
        media_folder = DefaultDocumentFolder();
    script_folder = settings.GetString("Recent", "save-path", wxString());
    if (script_folder.empty())
        script_folder = DefaultDocumentFolder();
    export_folder = settings.GetString("Recent", "export-path", wxString());
    if (export_folder.empty())
        export_folder = DefaultDocumentFolder();

    RestoreGeometry(settings);
    settings_loaded = true;

    StartupTicks = 2;
    Timer.Start(100);

    ReopenLastScript(settings);
}

ZDFrame::~ZDFrame()
{
    ConnectWorksheetAside(m_worksheet, this, false);
    m_toolbar->Unbind(wxEVT_LEFT_DOWN, &ZDFrame::OnToolbarLeftDown, this);
    m_toolbar->Unbind(wxEVT_LEFT_DCLICK, &ZDFrame::OnToolbarLeftDown, this);
    Timer.Stop();
    FreeModel();
}

void ZDFrame::BuildWindowParts()
{
    SetIcon(GetWindowIcon());

    SaveMenu.SetMaker([] {
        auto* menu = new wxMenu;
        menu->Append(wxID_SAVE, wxT("Save\tCtrl+S"), wxT("Save the current script."));
        menu->Append(wxID_SAVEAS, wxT("Save as..."), wxT("Save the current script under a new name."));
        return menu;
    });
    HelpMenu.SetMaker([] {
        auto* menu = new wxMenu;
        menu->Append(wxID_HELP, wxT("Help\tF1"), wxT("Open help."));
        menu->Append(wxID_ABOUT, wxT("About..."), wxT("Show copyright information."));
        return menu;
    });

    Bind(wxEVT_MENU, &ZDFrame::OnSaveAs, this, wxID_SAVEAS);
    Bind(wxEVT_MENU, &ZDFrame::OnAbout, this, wxID_ABOUT);
    Bind(wxEVT_MENU, &ZDFrame::OnDeleteBlock, this, ID_DELETE_BLOCK);
    Bind(wxEVT_MENU, &ZDFrame::OnUndoKey, this, ID_UNDO_KEY);
    Bind(wxEVT_MENU, &ZDFrame::OnRedoKey, this, ID_REDO_KEY);

    // Delete, Ctrl+Z and Ctrl+Y reach handlers of their own, which hand
    // them on to a text field that has the keyboard; the Undo and Redo
    // tools always act on the sheet. Ctrl+Shift+S reaches Save as whatever
    // the state of the Save tool, whose drop-down is greyed with it on some
    // toolkits.
    wxAcceleratorEntry keys[8];
    keys[0].Set(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
    keys[1].Set(wxACCEL_NORMAL, WXK_F7, ID_EXPORT);
    keys[2].Set(wxACCEL_CTRL, 'O', wxID_OPEN);
    keys[3].Set(wxACCEL_CTRL, 'S', wxID_SAVE);
    keys[4].Set(wxACCEL_CTRL, 'Y', ID_REDO_KEY);
    keys[5].Set(wxACCEL_CTRL, 'Z', ID_UNDO_KEY);
    keys[6].Set(wxACCEL_NORMAL, WXK_DELETE, ID_DELETE_BLOCK);
    keys[7].Set(wxACCEL_CTRL | wxACCEL_SHIFT, 'S', wxID_SAVEAS);
    SetAcceleratorTable(wxAcceleratorTable(8, keys));

    // The tab height was held while the pages went in (AppFrame): measured
    // now, once, in the style the tabs are drawn in.
    m_notebook->SetArtProvider(new wxAuiSimpleTabArt);
    m_notebook->SetTabCtrlHeight(-1);

    Timer.SetOwner(this, ID_TIMER);
    Bind(wxEVT_TIMER, &ZDFrame::OnTimer, this, ID_TIMER);
    Bind(wxEVT_ACTIVATE, &ZDFrame::OnActivate, this);

    for (PalettePage* page : {m_paletteEvents, m_paletteActions, m_paletteFlow, m_paletteCompute}) {
        page->SetControlMaker(
            [this](wxScrolledWindow* palette, const ToolInfo& tool) { AddToolControl(palette, tool); });
    }

    ConnectWorksheetAside(m_worksheet, this, true);
    // The tool bar takes a quick second click as a double click.
    m_toolbar->Bind(wxEVT_LEFT_DOWN, &ZDFrame::OnToolbarLeftDown, this);
    m_toolbar->Bind(wxEVT_LEFT_DCLICK, &ZDFrame::OnToolbarLeftDown, this);
}

// The stored target model when it is installed, else the one target there
// is, else the user's choice. The choice is stored at once. False when no
// target could be chosen.
bool ZDFrame::ChooseTarget(const IniFile& settings)
{
    target_model = settings.GetString("Settings", "TargetModel", wxString());
    if (FindTargetFile(GetTargetPath(), target_model).empty())
        target_model.clear();
    if (!target_model.empty())
        return true;

    if (target_list.size() == 1) {
        target_model = ModelOfEntry(target_list[0]);
    } else if (target_list.size() > 1) {
        wxSingleChoiceDialog dialog(this, wxT("Please select the target device or model."),
                                    wxT("Target selection"), target_list);
        dialog.SetSelection(0);
        if (dialog.ShowModal() == wxID_OK)
            target_model = ModelOfEntry(target_list[dialog.GetSelection()]);
    }
    settings.PutString("Settings", "TargetModel", target_model);
    if (!target_model.empty())
        return true;
    if (target_list.empty())
        wxMessageBox(wxT("No templates for target devices or models are available. Please check "
                         "the installation."),
                     wxT("Initialization Error"), wxOK | wxICON_ERROR | wxCENTRE, this);
    return false;
}

void ZDFrame::RestoreGeometry(const IniFile& settings)
{
    const wxString frame = settings.GetString("Settings", "frame", wxString());
    if (!frame.empty()) {
        const std::vector<int> v = ReadSettingNumbers(frame, 4);
        const FramePlacement p =
            JudgeFrameSetting(v[0], v[1], v[2], v[3], wxSystemSettings::GetMetric(wxSYS_SCREEN_X),
                              wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
        if (p.move)
            Move(v[0], v[1]);
        if (p.resize)
            SetSize(p.width, p.height);
    }
    const std::vector<int> sash =
        ReadSettingNumbers(settings.GetString("Settings", "splitter", wxString()), 2);
    const wxSize outer = GetSize();
    SavedSash[0] = sash[0] ? sash[0] : outer.x / 2;
    SavedSash[1] = sash[1] ? sash[1] : outer.y / 2;
}

void ZDFrame::ReopenLastScript(const IniFile& settings)
{
    script_path = settings.GetString("Recent", "active", wxString());
    wxString design;
    wxString notReopened;
    // A file that is gone (deleted, renamed, on a drive not mounted yet) is
    // a failed reopen like any other: reading it says why.
    if (!script_path.empty()) {
        wxString description;
        int readError = 0;
        design = ReadScript(script_path, &description, &readError);
        wxString model;
        SplitTargetLine(design, &model);
        if (readError) {
            notReopened = NotReopenedUnreadableText(script_path, readError);
        } else if (design.empty()) {
            notReopened = NotReopenedNoDesignText(script_path);
        } else if (model != target_model && !(IsTargetInstalled(model) && LoadTarget(model))) {
            notReopened = NotReopenedTargetText(script_path, model);
            design.clear();
        }
        if (!design.empty()) {
            const DesignLeftOut leftOut = UnSerializeAll(design, true);
            InfoText()->ChangeValue(InfoTextOf(description));
            // Blocks left out say so, as Open does with its messages.
            wxString status;
            if (leftOut.tooDeep)
                status = TooDeepBlocksStatus(leftOut.tooDeep);
            if (leftOut.missingTool)
                status << (status.empty() ? wxT("") : wxT(" "))
                       << MissingToolBlocksStatus(leftOut.missingTool, leftOut.insideMissingTool,
                                                  target_model);
            if (!status.empty())
                SetStatusText(status);
        }
        UpdateVirtualSize();
    }
    if (!notReopened.empty()) {
        // As after a failed Open: a later Save asks for a file instead of
        // writing an empty design over the one that could not be loaded.
        script_path.clear();
        SetStatusText(notReopened);
    }
    UpdateTitle();
    ResetUndo();
}

void ZDFrame::OnClose(wxCloseEvent& event)
{
    // A block being moved is out of the tree: put it back before the design
    // is offered for saving.
    CancelDrag();
    const int answer = AskSaveChanges(false);
    if (answer == wxCANCEL && event.CanVeto()) {
        event.Veto();
        return;
    }
    if (answer == wxYES && !WriteScriptOrReport() && event.CanVeto()) {
        // Nothing is lost: the user may choose another file or discard.
        event.Veto();
        return;
    }

    Timer.Stop();
    FreeModel();
    WriteSettings();
    event.Skip();
}

void ZDFrame::FreeModel()
{
    Root.DeleteChain();
    FocusBlock = nullptr;
    SharedParams.Clear();
    ToolDeleteAll(m_paletteEvents);
    ToolDeleteAll(m_paletteActions);
    ToolDeleteAll(m_paletteFlow);
    ToolDeleteAll(m_paletteCompute);
    DeleteToolList(Tools); // tools no palette control held
    delete DragImage;
    DragImage = nullptr;
}

void ZDFrame::WriteSettings()
{
    const IniFile settings(SettingsPath());
    if (settings_loaded) {
        const wxPoint pos = GetPosition();
        const wxSize size = GetSize();
        settings.PutString("Settings", "frame",
                           wxString::Format("%d %d %d %d", pos.x, pos.y, size.x, size.y));
        settings.PutString("Settings", "splitter",
                           wxString::Format("%d %d", m_splitterMain->GetSashPosition(),
                                            m_splitterPalette->GetSashPosition()));
    }
    settings.PutString("Settings", "TargetModel", target_model);
    if (!settings_loaded)
        return; // the stored folders and script were never read: keep them
    settings.PutString("Recent", "active", script_path);
    settings.PutString("Recent", "media-path", media_folder);
    settings.PutString("Recent", "save-path", script_folder);
    settings.PutString("Recent", "export-path", export_folder);
}
