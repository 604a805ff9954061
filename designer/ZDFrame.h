// ZDFrame: the designer's main window. It owns the document, the loaded
// target's tools, the block tree and everything shown around them.
#pragma once

#include "AppFrame.h"

#include "Block.h"
#include "IniFile.h"
#include "ParamBounds.h"
#include "ToolInfo.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dragimag.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/tipwin.h>

#include <memory>

class ZDFrame : public AppFrame {
public:
    explicit ZDFrame(wxWindow* parent);
    ~ZDFrame() override;

    // --- Handlers -----------------------------------------------------
    // Asks about unsaved changes, frees the model, writes the settings.
    void OnClose(wxCloseEvent& event) override;
    // Operations of the main window beyond the generated base: a palette
    // image's mouse events, Save as (5004), Delete (6001), About (5014).
    virtual void OnToolMouseEvent(wxMouseEvent& event) { SkipEvent(event); }
    virtual void OnSaveAs(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnDeleteBlock(wxCommandEvent& event) { SkipEvent(event); }
    virtual void OnAbout(wxCommandEvent& event) { SkipEvent(event); }
    // Timer 1000: applies the saved sash positions on the second tick.
    void OnTimer(wxTimerEvent& event);

    // --- Target ---------------------------------------------------------
    // Loads a target description (the current target model for an empty
    // name): tools and palettes, system functions, string size, shared
    // parameters, program names, help context. False, with nothing changed,
    // when the file does not exist. Callers empty the worksheet first.
    bool LoadTarget(const wxString& model);
    // Makes one tool with its images and palette control and pushes it at
    // the head of the tool list.
    bool ToolAdd(wxScrolledWindow* palette, const wxString& key, const wxString& entry,
                 const wxString& category, const IniFile& file);
    // Removes every tool of a palette: controls, records and images.
    void ToolDeleteAll(wxScrolledWindow* palette);
    // True when some target list entry has this model, ignoring case.
    bool IsTargetInstalled(const wxString& model) const;

    // --- Document -------------------------------------------------------
    // The design text without its model line; the model goes to `model`.
    wxString SplitTargetLine(const wxString& text, wxString* model = nullptr) const;
    // Title "Vesk Blocks [model] - name" or "... - (new script)".
    void UpdateTitle();
    // Design text of the worksheet, with or without the audio lines.
    wxString& SerializeAll(wxString& out, bool withAudio) const;
    // Empties the worksheet and rebuilds it (and with audio the track list)
    // from a design text; a model line sets the target model.
    void UnSerializeAll(const wxString& text, bool withAudio);
    // Forgets the undo history: one snapshot, positions 1, not modified.
    void ResetUndo(const wxString& snapshot);
    // Records a snapshot of the worksheet by the undo list's rules.
    void RecordSnapshot();
    bool IsUnsaved() const;
    // Changes the focused block, recording a snapshot when asked; false
    // when the block already has the focus.
    bool SetBlockFocus(Block* block, bool record);
    // wxYES, wxNO or wxCANCEL; asks (unless noPrompt) and, for a
    // script without a path, shows the save dialog. Never writes the file.
    int AskSaveChanges(bool noPrompt);
    // Writes the script file (design text with audio, Info text as
    // description) to script_path; false when it could not be written.
    bool WriteScriptFile();
    // The save dialog; on OK sets script_path (".vsk" added when it has no
    // extension) and the script folder. False on Cancel.
    bool ChooseSavePath();

    // Forgets any drag state.
    void ResetDrag();

    // --- State ----------------------------------------------------------
    ToolInfo Tools;            // head of the tool list, newest first
    Block Root;                // m_next chain: the top-level blocks
    ParamBounds SharedParams;  // head of the shared-parameter list
    std::unique_ptr<wxMenu> SaveMenu, HelpMenu;

    wxTipWindow* TipWindow = nullptr;
    wxString TipText;
    int TipWidth = 0;
    int TipDelay = 0;

    std::unique_ptr<wxBitmap> EventTail, FlowTail, FlowTail2, ErrorMark;
    wxTimer Timer;
    int StartupTicks = 0;
    int SavedSash[2] = {0, 0}; // main splitter, palette splitter

    wxDragImage* DragImage = nullptr;
    int DragToolId = 0;
    wxPoint DragOffset;
    wxString DragBlockData;
    wxPoint InsertMark{-1, -1};
    wxPoint DragOrigin{-1, -1};
    wxPoint DragBackFrom{-1, -1};
    int DragBackSteps = 0;
    std::unique_ptr<wxBitmap> DragInsertMark;
    wxPoint PanAnchor{-1, -1};
    wxPoint PanViewStart{-1, -1};

    Block* FocusBlock = nullptr;
    std::unique_ptr<wxBitmap> BlockFocusMark;
    wxFont Fonts[2]; // [0] 13 px bold sans, [1] 18 px bold sans

    int ui_state = -1;
    wxArrayString undolist;
    int undo_index = 1;
    int saved_index = 1;
    bool modified = false;
    wxArrayString audio_tracks;
    bool create_playlist = true;

    wxArrayString target_list; // "model - label", sorted by file name
    wxString target_model;
    wxString transfer_program, properties_program, boot_value;
    wxString script_path;
    wxString media_folder, script_folder, export_folder;

    // True once the constructor has read the stored settings; a start-up
    // that ended for lack of a target stores only the target model.
    bool settings_loaded = false;

private:
    void BuildWindowParts();
    bool ChooseTarget(const IniFile& settings);
    void RestoreGeometry(const IniFile& settings);
    void ReopenLastScript(const IniFile& settings);
    void WriteSettings();
    void FreeModel();
};
