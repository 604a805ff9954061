// wxQuickGuideFrame, the help window: one help view with a tool row
// (contents button, history split button, search box) above it and a
// vertical scroll bar beside it, four keyboard accelerators, and the
// forwarding of content, topic, context, appearance and variable requests
// to the view. Programs reach it through the qg_ functions (quickguide.h).
#ifndef QGFRAME_H
#define QGFRAME_H

#include "qgview.h"
#include "splitbutton.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

class wxBitmapButton;
class wxQuickGuideFrame;

// What the history button hands its menu callback.
struct QgHistoryMenuData {
    wxQuickGuide* view = nullptr;
    wxQuickGuideFrame* frame = nullptr;
    wxMenu* connectedMenu = nullptr;   // whose selection event reaches onHistory
};

// Fills the history menu: one item per history entry, the current topic's
// in bold; its selection event is connected to onHistory once per menu.
void splitbuttonCallback(wxMenu* menu, void* userdata);

class wxQuickGuideFrame : public wxFrame {
public:
    enum {
        ALIVE = 0xE29AF689u,
        ID_CONTENTS = 100,
        ID_HISTORY = 101,
        ID_SEARCH_NEXT = 102,
        ID_SEARCH_FOCUS = 103
    };

    wxQuickGuideFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style, const void* document);
    ~wxQuickGuideFrame() override;

    void SetContent(const void* document);
    const void* GetContent() const;
    bool SetTopic(int32_t id);
    int32_t GetTopic() const;
    int GetTopicCount() const;
    void SetContext(int flag);
    void ClearContext(int flag);
    void SetContextMask(uint32_t mask);
    uint32_t GetContextMask() const;
    void SetMargins(int horizontal, int top);
    void SetTextColour(uint32_t colour);
    void SetMarkerColour(uint32_t colour);
    void SetLinkColour(uint32_t colour);
    void SetRuleColour(uint32_t colour);
    void SetPageColour(uint32_t colour);
    void SetCodeColour(uint32_t colour);
    void SetHitColour(uint32_t colour);
    void SetFontSize(int points);
    void SetFontFace(const wxString& face, bool mono);
    void SetDPI(int dpi);
    bool SetVariable(const wxString& name, const wxString& value);
    wxString GetVariable(const wxString& name) const;
    bool IsAlive() const { return signature == ALIVE; }

    void onClose(wxCloseEvent& event);
    void onScroll(wxScrollEvent& event);
    void onContents(wxCommandEvent& event);
    void onHistory(wxCommandEvent& event);
    void onSearch(wxCommandEvent& event);
    void onSearchNext(wxCommandEvent& event);
    void onSearchFocus(wxCommandEvent& event);
    void onSearchText(wxCommandEvent& event);

    uint32_t signature = 0;
    wxQuickGuide* qg_view = nullptr;
    wxScrollBar* qg_scrollbar = nullptr;
    wxBitmapButton* qg_contents = nullptr;
    SplitButton* qg_history = nullptr;
    QgHistoryMenuData qg_userdata;
    wxTextCtrl* qg_search = nullptr;
    wxButton* qg_btnhistory = nullptr;
    wxButton* qg_btnfocus = nullptr;
    wxButton* qg_btnnext = nullptr;
};

#endif
