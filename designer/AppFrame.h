// AppFrame: the main window's controls, laid out in the style of a
// generated GUI base. Every event is connected to a virtual handler whose
// default lets the event pass; ZDFrame overrides the handlers it needs.
#pragma once

#include "MadeOnFirstUse.h"
#include "PalettePage.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/propgrid/propgrid.h>
#include <wx/scrolwin.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

// The designer's own command ids; the rest are the toolkit's standard ids.
enum {
    ID_TIMER = 1000,
    ID_EXPORT = 6000,
    ID_DELETE_BLOCK = 6001,
    // Ctrl+Z and Ctrl+Y, apart from the Undo and Redo tools: the keys
    // belong to a text field that has the keyboard.
    ID_UNDO_KEY = 6002,
    ID_REDO_KEY = 6003,
};

// The Cancel handler shared by the in-place editors and the audio-track
// dialog: ends the modal run of the dialog holding the clicked button with
// wxID_CANCEL.
void OnCancel(wxCommandEvent& event);

class AppFrame : public wxFrame {
public:
    AppFrame(wxWindow* parent, wxWindowID id = wxID_ANY,
             const wxString& title = wxT("Vesk Blocks"),
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(700, 500),
             long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    ~AppFrame() override;

    wxAuiToolBar* m_toolbar;
    wxAuiToolBarItem* m_toolNew;
    wxAuiToolBarItem* m_toolOpen;
    wxAuiToolBarItem* m_toolSave;
    wxAuiToolBarItem* m_toolExport;
    wxAuiToolBarItem* m_toolUndo;
    wxAuiToolBarItem* m_toolRedo;
    wxAuiToolBarItem* m_toolProperties;
    wxAuiToolBarItem* m_toolHelp;
    wxSplitterWindow* m_splitterMain;
    wxPanel* m_panelLeft;
    wxSplitterWindow* m_splitterPalette;
    wxPanel* m_panelPalettes;
    wxAuiNotebook* m_notebook;
    // The palettes' pages; each makes its palette when first shown or used
    // (PalettePage::Palette).
    PalettePage* m_paletteEvents;
    PalettePage* m_paletteActions;
    PalettePage* m_paletteFlow;
    PalettePage* m_paletteCompute;
    wxPanel* m_panelInfo;
    // Made when the Info page is first shown or its text first used
    // (InfoText): the multi-line text control costs more to set up than the
    // rest of the page, and the page starts hidden.
    wxTextCtrl* m_textInfo = nullptr;
    wxPanel* m_panelParameters;
    // Made the first time it is used: an empty grid shows nothing but its
    // background, which the panel shows until then, and a grid costs more
    // to make than most controls of the window.
    MadeOnFirstUse<wxPropertyGrid> m_parameterGrid;
    wxScrolledWindow* m_worksheet;
    wxStatusBar* m_statusBar;

    // The Info text control, made on first use.
    wxTextCtrl* InfoText();

    // Handlers, in slot order.
    virtual void OnClose(wxCloseEvent& event) { SkipEvent(event); }
    virtual void OnFrameMouseEvent(wxMouseEvent& event) { SkipEvent(event); }
    virtual void OnNew(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnOpen(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnSaveDropDown(wxAuiToolBarEvent& event) { SkipEvent(event); }
    virtual void OnSave(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnUpdateUI(wxUpdateUIEvent& event) { SkipEvent(event); }
    virtual void OnExport(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnUndo(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnRedo(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnProperties(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnHelpDropDown(wxAuiToolBarEvent& event) { SkipEvent(event); }
    virtual void OnHelp(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnInfoText(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnPropertyChanged(wxPropertyGridEvent& event) { SkipEvent(event); }
    virtual void OnPanelMouseEvent(wxMouseEvent& event) { SkipEvent(event); }
    virtual void OnPanelMiddleDown(wxMouseEvent& event) { SkipEvent(event); }
    virtual void OnPanelMiddleUp(wxMouseEvent& event) { SkipEvent(event); }
    virtual void OnPaint(wxPaintEvent& event) { SkipEvent(event); }
    virtual void OnPanelSize(wxSizeEvent& event) { SkipEvent(event); }

    // The body of every handler that is not overridden: the event is not
    // handled here, so the toolkit goes on with its default processing.
    static void SkipEvent(wxEvent& event) { event.Skip(); }

    // Both splitters start centred; the first idle event centres each again
    // in its final size and then disconnects itself.
    void OnMainSplitterIdle(wxIdleEvent& event);
    void OnPaletteSplitterIdle(wxIdleEvent& event);

private:
    // Centres both sashes in the frame's current size before the first show.
    void CentreSashesInFrameSize();
    PalettePage* AddPalettePage(const wxString& caption, const wxString& tooltip, bool select);
    // Makes the parameter grid in its panel, connected to OnPropertyChanged.
    wxPropertyGrid* MakeParameterGrid();
    // The status bar is a StatusLine.
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;
    // Connects (or, with `connect` false, disconnects) the handlers in the
    // order of the table above.
    void ConnectEvents(bool connect);
    // The Info page shown: its text control must be there.
    void OnInfoPageShown(wxShowEvent& event);
};
