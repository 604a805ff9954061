/*
 * Builds the audio files dialog top to bottom in one vertical sizer: a caption, the file list, a
 * row holding the track picker with the up, down and remove buttons, the playlist check box and
 * the OK and Cancel row. The constructor binds each control's event to its virtual handler once
 * all controls exist. The destructor unbinds the same set through the same ConnectEvents routine,
 * so the bound and unbound lists cannot drift apart.
 */
#include "PropertiesAudio.h"

#include "CardExport.h"
#include "Images.h"

#include <wx/sizer.h>

PropertiesAudio::PropertiesAudio(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxT("dialog"))
{
    // Both hints at their defaults set no minimum or maximum size of the dialog's own.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    m_staticText = new wxStaticText(this, wxID_ANY, wxT("Additional audio files"),
                                    wxDefaultPosition, wxDefaultSize, 0, wxT("staticText"));
    // Wrap(-1) keeps the caption on one line.
    m_staticText->Wrap(-1);
    mainSizer->Add(m_staticText, 0, wxALL, 5);

    m_listFiles = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxLC_NO_HEADER, wxDefaultValidator,
                                 wxT("listCtrl"));
    mainSizer->Add(m_listFiles, 0, wxALL | wxEXPAND, 5);

    auto* rowSizer = new wxBoxSizer(wxHORIZONTAL);
    // The wildcard reads "Audio tracks (P)|P" with P the track patterns. The flags open only
    // existing files and show a text field beside the browse button.
    m_filePicker = new TrackPathPicker(
        this, wxID_ANY, wxEmptyString, wxT("Select a file"),
        wxT("Audio tracks (") + TrackFilePatterns + wxT(")|") + TrackFilePatterns, wxDefaultPosition,
        wxDefaultSize, wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL,
        wxDefaultValidator, wxT("filepicker"));
    m_filePicker->SetToolTip(wxT("Add a track to the list"));
    // Room for a path in the picker's text field.
    m_filePicker->SetMinSize(wxSize(300, -1));
    rowSizer->Add(m_filePicker, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_buttonUp = new wxBitmapButton(this, wxID_ANY, GetArrowUpBitmap(), wxDefaultPosition,
                                    wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                    wxT("button"));
    m_buttonUp->SetToolTip(wxT("Move selected file(s) up."));
    rowSizer->Add(m_buttonUp, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_buttonDown = new wxBitmapButton(this, wxID_ANY, GetArrowDownBitmap(), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                      wxT("button"));
    m_buttonDown->SetToolTip(wxT("Move selected file(s) down."));
    rowSizer->Add(m_buttonDown, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_buttonRemove = new wxButton(this, wxID_ANY, wxT("Remove files"), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, wxT("button"));
    m_buttonRemove->SetToolTip(wxT("Remove selected files."));
    rowSizer->Add(m_buttonRemove, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Proportion 1 gives this row the height the dialog gains when resized, while the list keeps
    // its best height.
    mainSizer->Add(rowSizer, 1, wxEXPAND, 5);

    m_checkPlaylist = new wxCheckBox(this, wxID_ANY, wxT("Create playlist"), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, wxT("check"));
    m_checkPlaylist->SetToolTip(wxT("Writes a playlist for the tracks."));
    mainSizer->Add(m_checkPlaylist, 0, wxALL, 5);

    // Realize places OK and Cancel in the platform's order, and the standard IDs give them their
    // labels.
    auto* buttons = new wxStdDialogButtonSizer();
    m_buttonOK = new wxButton(this, wxID_OK);
    buttons->AddButton(m_buttonOK);
    m_buttonCancel = new wxButton(this, wxID_CANCEL);
    buttons->AddButton(m_buttonCancel);
    buttons->Realize();
    mainSizer->Add(buttons, 0, wxALL | wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
    // Fit after SetSizer sizes the dialog to what the sizer needs, including the picker's
    // 300-pixel minimum width.
    mainSizer->Fit(this);
    Centre(wxBOTH);

    ConnectEvents(true);
}

PropertiesAudio::~PropertiesAudio()
{
    // This runs before the base destructor destroys the child controls, so each Unbind still
    // reaches its control.
    ConnectEvents(false);
}

void PropertiesAudio::ConnectEvents(bool connect)
{
    // The lambda hands the same source, event type, method and sink to Bind or Unbind, as Unbind
    // must match exactly what was bound.
    auto on = [connect](wxEvtHandler* source, const auto& type, auto method, auto* sink) {
        if (connect)
            source->Bind(type, method, sink);
        else
            source->Unbind(type, method, sink);
    };
    on(m_listFiles, wxEVT_LIST_ITEM_SELECTED, &PropertiesAudio::OnFileSelect, this);
    on(m_listFiles, wxEVT_LIST_ITEM_DESELECTED, &PropertiesAudio::OnFileSelect, this);
    on(m_filePicker, wxEVT_FILEPICKER_CHANGED, &PropertiesAudio::OnFileChanged, this);
    on(m_buttonUp, wxEVT_BUTTON, &PropertiesAudio::OnMoveUp, this);
    on(m_buttonDown, wxEVT_BUTTON, &PropertiesAudio::OnMoveDown, this);
    on(m_buttonRemove, wxEVT_BUTTON, &PropertiesAudio::OnRemove, this);
    // Cancel goes to a free function with no sink, which the lambda cannot take, so it is bound
    // and unbound on its own.
    if (connect)
        m_buttonCancel->Bind(wxEVT_BUTTON, &::OnCancel);
    else
        m_buttonCancel->Unbind(wxEVT_BUTTON, &::OnCancel);
    on(m_buttonOK, wxEVT_BUTTON, &PropertiesAudio::OnOK, this);
}
