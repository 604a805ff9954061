// ZDFrame: the designer's main window. It owns the document, the loaded
// target's tools, the block tree and everything shown around them.
#pragma once

#include "AppFrame.h"
#include "BlockFaces.h"
#include "BlockFonts.h"

#include "Block.h"
#include "DesignText.h"
#include "DragPopupImage.h"
#include "HoverTip.h"
#include "IniFile.h"
#include "ParamEntries.h"
#include "ParamBounds.h"
#include "ScriptFindings.h"
#include "ToolInfo.h"
#include "UndoHistory.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

struct DropDecision;
class SheetBounds;

class ZDFrame : public AppFrame {
public:
    explicit ZDFrame(wxWindow* parent);
    ~ZDFrame() override;

    // The members are spread over files by concern; each section names the
    // file that holds its definitions.

    // --- Start-up, closing, settings (ZDFrame.cpp) -----------------------
    // Asks about unsaved changes, frees the model, writes the settings.
    void OnClose(wxCloseEvent& event) override;

    // --- Target (ZDTargets.cpp) ------------------------------------------
    // Loads a target description (the current target model for an empty
    // name): tools and palettes, system functions, string size, shared
    // parameters, program names, help context. False, with nothing changed,
    // when the file does not exist. Callers empty the worksheet first.
    bool LoadTarget(const wxString& model);
    // Makes one tool with its images, pushes it at the head of the tool
    // list and adds it to the page, whose palette shows its control.
    bool ToolAdd(PalettePage* page, const wxString& key, const wxString& entry,
                 const wxString& category, const IniFile& file);
    // Makes a tool's control on a palette: its picture, tool tip and mouse
    // events (the pages' control maker).
    void AddToolControl(wxScrolledWindow* palette, const ToolInfo& tool);
    // Removes every tool of a page: controls, records and images.
    void ToolDeleteAll(PalettePage* page);
    // True when some target list entry has this model, ignoring case.
    bool IsTargetInstalled(const wxString& model) const;

    // --- Worksheet drawing and block layout (ZDWorksheetDraw.cpp) --------
    void OnPaint(wxPaintEvent& event) override;
    // Draws the chain from `first` and every child chain, with marks;
    // blocks outside the DC's clipping box are left out.
    void DrawBlock(wxDC& dc, Block* first, const wxPoint& offset);
    // Layout size of a block with its nested children.
    void CalcBlockSize(Block* block, wxSize& size, bool widen);
    // Places the child chains below the block's top-level ancestor (or
    // below the block itself without the flag).
    void FormatBlock(Block* block, bool fromTop);
    // True when the face bitmap was rebuilt for that size.
    bool ResizeBitmap(Block* block, const wxSize& size);
    // Widens the face for its parameter texts if needed and draws them.
    // `sequence` is the block's BlockSequence when the caller knows it,
    // else 0.
    void UpdateBitmapParams(Block* block, int sequence = 0);
    // The same for blocks of any chains, each chain counted once.
    void UpdateBitmapParams(const std::vector<Block*>& blocks);
    // Index of the parameter field under `point` (relative to the block's
    // top-left corner), -1 when none; `field` gets the field's rectangle.
    int BlockParamIndex(Block* block, const wxPoint& point, wxRect* field = nullptr);
    // Re-renders the faces of the block and all its descendants.
    void UpdateBitmapTree(Block* block);
    // Rebuilds BlockFocusMark for FocusBlock.
    void UpdateFocusMark();
    // Where the worksheet shows the marks drawn over `block`'s top row (the
    // focus frame, the warning sign), in the worksheet's window coordinates.
    wxRect MarksArea(const Block* block) const;
    // Draws one block with its descendants (no siblings, no marks).
    void RenderBlockFace(wxDC& dc, const wxPoint& offset, Block* block);
    // Moves overlapping top-level blocks apart until none overlap; what
    // they then cover.
    SheetBounds SeparateEventBlocks();
    // Keeps all blocks inside the margins and sets the scroll area: for the
    // sheet as it is, or for bounds just measured.
    void UpdateVirtualSize();
    void UpdateVirtualSize(const SheetBounds& bounds);

    // --- Worksheet interaction (ZDWorksheetInput.cpp; dragging in
    // ZDWorksheetDrag.cpp) ----------------------------------------------
    // Every mouse event of the main window: dragging and dropping.
    void OnFrameMouseEvent(wxMouseEvent& event) override;
    void OnPanelMouseEvent(wxMouseEvent& event) override;
    void OnPanelMiddleDown(wxMouseEvent& event) override;
    void OnPanelMiddleUp(wxMouseEvent& event) override;
    // A palette image's left down, left up and motion.
    virtual void OnToolMouseEvent(wxMouseEvent& event);
    // Command 6001 (Delete): deletes the focused block; a text field that
    // has the keyboard gets the key instead.
    virtual void OnDeleteBlock(wxCommandEvent& event);
    // Timer 1000: drag-back flight, start-up sashes, delayed tips.
    void OnTimer(wxTimerEvent& event);
    // Changes the focused block, recording an undo snapshot when asked;
    // false (and nothing done) when the block already has the focus.
    bool SetBlockFocus(Block* block, bool record);
    // delay > 0: makes the text the pending tip; else shows it at once.
    void ShowMessage(const wxString& text, int delay, int width);
    // Cancels the pending tip and closes an open one.
    void CancelTip();
    // The window lost the keyboard (to another program, or a dialog of
    // its own): every tip closes, the palettes' too.
    void OnActivate(wxActivateEvent& event);
    // The mouse left the worksheet, or a button other than the left and
    // middle ones was pressed on it: no tip may show meanwhile.
    void OnWorksheetMouseAside(wxMouseEvent& event);
    // Forgets any drag state; a drag or flight under way ends: its image
    // goes, the mouse capture is released and the insertion mark removed.
    void ResetDrag();
    // Ends a drag or a flight back as if the drop had been refused at once:
    // a moved block is back where it was, nothing else changes.
    void CancelDrag();
    // True from the start of a drag until its drop or the end of its flight
    // back; commands that change or read the block tree do nothing then.
    bool IsDragUnderWay() const;
    // True when `test` intersects a block zone of the chain after `head` or
    // of its descendants; `found` gets the block whose zone holds the
    // rectangle's top centre, `after` whether that was its tail zone.
    bool CheckOverlap(Block* head, const wxRect& test, const wxPoint& offset, Block** found,
                      bool* after, bool extended);
    // CheckOverlap on the top-level chain at offset (0, 0).
    bool FindDropTarget(const wxRect& test, Block** found, bool* after, bool extended);

    // --- Parameter grid and block checks (ZDParameters.cpp) --------------
    // Rebuilds the grid from the focused block.
    void RefreshParameters();
    // Writes the grid's values into the focused block.
    void SaveParameters(bool propagate);
    // Fills the values of a block that holds fewer values than its tool
    // has parameters.
    void SetDefaultParameters(Block* block);
    // Conflict check of the top-level blocks, then parameter checks of
    // everything nested in them; the number of warnings set.
    int CheckEventConflicts();
    // Parameter checks of the chain after `head` and their children; the
    // number of warnings set.
    int CheckBlockParameters(Block* head);
    void OnPropertyChanged(wxPropertyGridEvent& event) override;
    void OnInfoText(wxCommandEvent& event) override;

    // --- Files, undo and window commands (ZDDocument.cpp, ZDCommands.cpp) -
    void OnNew(wxCommandEvent& event) override;
    void OnOpen(wxCommandEvent& event) override;
    void OnSave(wxCommandEvent& event) override;
    virtual void OnSaveAs(wxCommandEvent& event);
    void OnSaveDropDown(wxAuiToolBarEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    // Undo and Redo (the tools, and the keys outside text fields): an edit
    // still open in the grid is taken first, so that Undo takes it back and
    // Redo does not lose it; nothing more happens while the grid refuses it.
    void OnUndo(wxCommandEvent& event) override;
    void OnRedo(wxCommandEvent& event) override;
    // Ctrl+Z and Ctrl+Y: Undo and Redo, unless a text field has the
    // keyboard; the key is then the field's (its own undo, if any).
    void OnUndoKey(wxCommandEvent& event);
    void OnRedoKey(wxCommandEvent& event);
    // True when a text field has the keyboard; the key's command is then
    // left unhandled, so that the toolkit hands the key on to the field.
    bool LeaveKeyToTextField(wxCommandEvent& event);
    // A value typed into the grid's open editor becomes the block's, as
    // Enter makes it. False when the grid refuses it, or holds a value its
    // block did not take: the editor of that value then has the keyboard,
    // the status line says why, and the caller must stop before it acts,
    // since going on would drop the typed text.
    bool TakeOpenGridEdit();
    virtual void OnAbout(wxCommandEvent& event);
    // Shows the undo entry before the shown one; false at the first.
    bool UndoStep();
    // Puts back the shown undo entry (a refused block move ends so).
    void RestoreSnapshot();
    // True when a tool bar event's click lies on the tool's arrow part.
    bool IsToolButtonDropDown(wxAuiToolBarEvent& event);
    // The design text without its model line; the model goes to `model`.
    wxString SplitTargetLine(const wxString& text, wxString* model = nullptr) const;
    // Title "Vesk Blocks [model] - name" or "... - (new script)".
    void UpdateTitle();
    // Design text of the worksheet, with or without the audio lines.
    wxString& SerializeAll(wxString& out, bool withAudio) const;
    // Empties the worksheet and rebuilds it (and with audio the track list)
    // from a design text; a model line sets the target model. Returns how
    // many blocks of the text were left out.
    DesignLeftOut UnSerializeAll(const wxString& text, bool withAudio);
    // The innermost block of the chain after `head` whose generated lines
    // hold `line`; null when none.
    Block* FindBlockLine(Block* head, int line);
    // The block of the chain after `head` (or a descendant) whose warning
    // triangle lies under `point`; null when none.
    Block* FindBlockWarning(Block* head, const wxPoint& point, const wxPoint& offset);
    // Forgets the undo history: the sheet as it is becomes the one
    // snapshot, positions 1, not modified.
    void ResetUndo();
    // Records a snapshot of the worksheet by the undo list's rules.
    void RecordSnapshot();
    // Takes an edit still open in the grid, clears the focus (which saves
    // the grid into the block) and records the sheet, also what changed
    // while no block had the focus. False, with nothing done, while the
    // grid refuses the edit (TakeOpenGridEdit).
    bool RecordSheet();
    // By the undo list's rules.
    bool IsUnsaved();
    // wxYES, wxNO or wxCANCEL; asks (unless noPrompt) and, for a
    // script without a path, shows the save dialog. Never writes the file.
    // wxCANCEL without asking while the grid refuses an edit.
    int AskSaveChanges(bool noPrompt);
    // Writes the script file (design text with audio, Info text as
    // description) to script_path; false when it could not be written, and
    // `error` (when given) then gets the system's error code.
    bool WriteScriptFile(int* error = nullptr);
    // The save dialog; on OK sets script_path (".vsk" added when it has no
    // extension) and the script folder. False on Cancel.
    bool ChooseSavePath();

    // ZDDocument.cpp, ZDCommands.cpp
    // The undo rules over undolist, undo_index, saved_index and modified.
    UndoHistory History();
    // WriteScriptFile, telling the user when the file could not be written.
    bool WriteScriptOrReport();
    // Offers to save unsaved changes before the document is replaced or
    // closed, and writes the file on Yes; false when the caller must stop
    // (cancelled, or the file could not be written).
    bool SaveChangesFirst();
    // Frees every block, clearing the focus first (without a snapshot).
    void EmptyWorksheet();
    // Clears the focus (without a snapshot) and takes the top-level chain
    // off the worksheet; the caller frees it.
    Block* TakeWorksheet();
    // Shows an undo list entry on the worksheet.
    void ShowSnapshot(const wxString& snapshot);

    // --- Build and export (ZDExport.cpp) ---------------------------------
    void OnExport(wxCommandEvent& event) override;

    // --- Project properties (ZDProperties.cpp) ---------------------------
    void OnProperties(wxCommandEvent& event) override;

    // --- Help (ZDHelp.cpp) -----------------------------------------------
    void OnHelp(wxCommandEvent& event) override;
    void OnHelpDropDown(wxAuiToolBarEvent& event) override;

    // --- State ----------------------------------------------------------
    ToolInfo Tools;            // head of the tool list, newest first
    Block Root;                // m_next chain: the top-level blocks
    ParamBounds SharedParams;  // head of the shared-parameter list
    // The drop-down menus of the Save and Help tools, made when first
    // popped up.
    MadeOnFirstUse<wxMenu, true> SaveMenu, HelpMenu;

    HoverTip* TipWindow = nullptr;
    wxString TipText;
    int TipWidth = 0;
    int TipDelay = 0;

    std::unique_ptr<wxBitmap> EventTail, FlowTail, FlowTail2, ErrorMark;
    // The faces of the blocks, shared where they show the same.
    std::unique_ptr<FaceStore> Faces;
    // What the checks learnt from the script generator, kept between checks.
    ScriptFindingsCache Findings;
    // The sheet's design text as last recorded (compact bytes), and the
    // reading of undo steps, both keeping their memory between steps.
    std::string SheetText;
    KeepingReader StepReader;
    wxTimer Timer;
    int StartupTicks = 0;
    int SavedSash[2] = {0, 0}; // main splitter, palette splitter

    DragPopupImage* DragImage = nullptr; // the drag is under way while it exists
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
    // [0] 13 px bold sans (palette pictures, parameter texts), [1] 18 px
    // bold sans (block captions); each found on first use.
    const BlockFont Fonts[2] = {BlockFont(13), BlockFont(18)};

    int ui_state = -1;
    SnapshotList undolist;
    int undo_index = 1;
    int saved_index = 1;
    bool modified = false;
    // The sheet changed since the shown undo entry without a snapshot (an
    // edit in place or in the grid, a deletion).
    bool unrecorded_change = false;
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

    // Further state of each concern goes below, in a block of its own
    // headed by the concern's file name.

    // --- ZDParameters.cpp ----------------------------------------------
    // The entries each combo property of the grid offers, by parameter
    // index (empty for other kinds), so a pick is mapped back by its entry.
    std::vector<std::vector<ListEntry>> grid_entries;
    // The block the grid was filled for; the grid is saved only into it.
    Block* grid_block = nullptr;
    // The block whose editing began when it took the focus, and its values
    // then; saving with propagation pushes only what changed since.
    Block* edit_block = nullptr;
    wxArrayString edit_values;

    // --- ZDWorksheetInput.cpp, ZDWorksheetDrag.cpp ------------------------
    // Unscrolled worksheet position of the last left press on the worksheet.
    wxPoint PressPoint{0, 0};
    // Closes an open tip window before the windows go, so that the tip
    // cannot clear TipWindow in a half-destroyed frame.
    struct TipWindowCloser {
        HoverTip** tip;
        ~TipWindowCloser();
    } tip_window_closer{&TipWindow};

private:
    // ZDParameters.cpp
    wxPGProperty* MakeParameterProperty(size_t index, const wxArrayString& variables);
    void SaveParameter(size_t index, bool propagate);
    void ApplyQualifiedDefaults(size_t qualifierIndex);
    // What the grid property of parameter `index` holds, as the block would
    // store it (a picked or typed combo entry resolved).
    wxString GridParameterText(size_t index, const wxPGProperty* property) const;
    // The property of the grid holding a value that its block did not take
    // (it failed the value check, the cell is red); null when none does.
    // `why` gets the reason for the status line.
    wxPGProperty* RefusedGridProperty(wxString* why) const;
    // The grid property of a parameter; null when its key is empty or
    // shared by another parameter of the tool (such a property cannot be
    // told apart, so it is shown read-only and never saved).
    wxPGProperty* ParameterProperty(size_t index) const;

    // --- ZDCommands.cpp -----------------------------------------------------
    // A drop-down tool's click: on its arrow part the menu pops up below the
    // tool; on the button part `command` runs as for a click on the tool.
    void ToolDropDown(wxAuiToolBarEvent& event, int toolId, wxMenu* menu,
                      void (ZDFrame::*command)(wxCommandEvent&));
    // Pops a drop-down tool's menu up below the tool.
    void PopupToolMenu(int toolId, wxMenu* menu);
    // A press on the tool bar: on the arrow of the greyed Save tool, the
    // Save menu pops up all the same.
    void OnToolbarLeftDown(wxMouseEvent& event);

    // --- ZDWorksheetDraw.cpp ----------------------------------------------
    // Gives a block the face of a layout size (the face is 6 pixels
    // taller) made from its tool image by the shade rule, with bar, tail and
    // the parameter texts of `line` (none without). `sequence` is the
    // block's BlockSequence when the caller knows it, else 0.
    void SetFace(Block* block, const wxSize& size, const ParamLine* line, int sequence);
    // ResizeBitmap to (width, height) followed by UpdateBitmapParams, with
    // no face made in between.
    void RenderFace(Block* block, int width, int height, int sequence);
    // RenderFace for a block that may only have moved or had blocks come
    // or go before it (shade, tail and height may be new): a face whose
    // texts were laid out for the values the block holds keeps its texts
    // and width, so nothing is measured, and stays as it is when shade,
    // tail and height are the same; any other face is rendered anew.
    void PlaceFace(Block* block, int height, int sequence);
    // UpdateBitmapTree with the block's sequence known; its layout height.
    // With `placeOnly` the faces are placed (PlaceFace), keeping what
    // still shows the blocks' values.
    int RefaceTree(Block* block, int sequence, bool placeOnly = false);
    // The block's parameter line, measured in the parameter font.
    ParamLine MeasureParamLine(const Block* block) const;
    // The block's face, or its tool picture while it has none, at `at`.
    void DrawFace(wxDC& dc, const Block* block, const wxPoint& at, const wxRect& visible) const;
    // After a block was inserted into or taken out of the chain below
    // `parent`: lays the group out again, renders that chain anew and
    // resizes the parent and each of its ancestors.
    void RelayoutGroup(Block* parent);

    // --- ZDWorksheetInput.cpp ---------------------------------------------
    // Opens the in-place editor of parameter `index` of `block` below its
    // field and stores an accepted value.
    void EditParameter(Block* block, int index, const wxRect& field);
    // Takes `block` (with its children) out of the tree, frees it and lays
    // out the group it was in again. The focus must not be on it.
    void RemoveBlock(Block* block);

    // --- ZDWorksheetDrag.cpp ----------------------------------------------
    // Starts dragging a picture with the mouse captured by the main window.
    void BeginDragImage(const wxBitmap& picture, const wxPoint& hotspot);
    // Starts moving (or with `copy`, copying) the block under the press
    // point; the mouse is at `framePosition`.
    void StartBlockMove(bool copy, const wxPoint& framePosition);
    // Moves the image and the insertion mark with the mouse.
    void DragTo(const wxPoint& framePosition);
    // A left-button release while dragging.
    void Drop(const wxPoint& framePosition);
    // Links a dropped block in where the drop rules placed it, lays it out
    // and focuses it.
    void InsertDropped(Block* block, const DropDecision& decision);
    // A refused drop: the image flies back to where the drag began, or into
    // the palettes for a block released outside the worksheet.
    void StartDragBack(const wxPoint& framePosition, const wxPoint& dropPoint);
    // One tick of the flight back.
    void FlightStep();
    // Hides and frees the image and releases the mouse capture.
    void EndDragImage();
    // The mouse capture was taken away during a drag.
    void OnDragCaptureLost();
    // A mouse event's position in the main window's client coordinates.
    wxPoint FramePosition(const wxMouseEvent& event) const;
    // Sets the insertion mark, repainting only the old and new marks.
    void SetInsertMark(const wxPoint& mark);

    void BuildWindowParts();
    bool ChooseTarget(const IniFile& settings);
    void RestoreGeometry(const IniFile& settings);
    void ReopenLastScript(const IniFile& settings);
    void WriteSettings();
    void FreeModel();
};
