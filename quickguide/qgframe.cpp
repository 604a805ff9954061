/*
 * Builds the help viewer's frame: a tool row with a contents button, a history split button and a
 * search box, above the page view and its vertical scroll bar. Most public methods hand their
 * arguments straight to the wxQuickGuide view. Button clicks, accelerators, scroll bar events and
 * history menu picks become view calls. A topic jump first calls RememberPosition, then SetTopic.
 * The signature field is set to ALIVE as the last step of construction and cleared on close or
 * destruction.
 */
#include "qgframe.h"

#include "qgframe_images.h"
#include "qgmenu.h"
#include "qgsearchwalk.h"

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/icon.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace {

// Bounds both the history menu that splitbuttonCallback builds and the ids onHistory accepts,
// because a history menu item's id is its history index, 0 to 15.
const int HISTORY_ENTRIES = 16;
// onSearchText recognises this colour by red above 191 with zero green and blue, so a new value
// must still pass that test or the box stays red.
const wxColour NO_HITS(224, 0, 0);

// A history heading as a menu label: '&' would otherwise mark a mnemonic.
wxString MenuLabel(const char* heading)
{
    // A null heading gives an empty label; "Save & Load" becomes "Save && Load", which the menu
    // shows as "Save & Load".
    wxString label = heading ? wxString::FromUTF8(heading) : wxString();
    label.Replace("&", "&&");
    return label;
}

} // namespace

wxQuickGuideFrame::wxQuickGuideFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style,
                                     const void* document)
    : wxFrame(parent, id, title, pos, size, style)
{
    // The handler only clears the signature and lets default processing destroy the frame.
    Bind(wxEVT_CLOSE_WINDOW, &wxQuickGuideFrame::onClose, this);

    wxIcon icon;
    icon.CopyFromBitmap(qgFrameBitmap(QG_IMAGE_ICON));
    SetIcon(icon);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    wxBoxSizer* layout = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* tools = new wxBoxSizer(wxHORIZONTAL);

    qg_contents = new wxBitmapButton(this, ID_CONTENTS, qgFrameBitmap(QG_IMAGE_CONTENTS),
                                     wxDefaultPosition, wxDefaultSize,
                                     wxBU_AUTODRAW | wxBORDER_NONE);
    qg_contents->SetToolTip("Display the Table of Contents");

    // A click steps back through onHistory; the menu callback set further down fills its drop-down
    // menu.
    qg_history = new SplitButton(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxBORDER_NONE);
    qg_history->SetBitmap(qgFrameBitmap(QG_IMAGE_HISTORY));
    qg_history->SetToolTip("Jump back to the previous page");
    qg_history->Bind(wxEVT_BUTTON, &wxQuickGuideFrame::onHistory, this);

    // wxTE_PROCESS_ENTER is what makes Enter raise wxEVT_TEXT_ENTER, which runs onSearch.
    qg_search = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_PROCESS_ENTER);
    qg_search->SetToolTip("Text search with wildcards:\n"
                          "  '?' matches any character\n"
                          "  '*' matches zero or more arbitrary characters\n"
                          "  '/' matches word separators");
    qg_search->SetHint("Text search");
    qg_search->Bind(wxEVT_TEXT_ENTER, &wxQuickGuideFrame::onSearch, this);
    // Any edit restores the normal text colour after a search that found nothing.
    qg_search->Bind(wxEVT_TEXT, &wxQuickGuideFrame::onSearchText, this);

    // Targets of the accelerators only; they never take part in the layout.
    qg_btnhistory = new wxButton(this, ID_HISTORY, "History");
    qg_btnhistory->Hide();
    qg_btnfocus = new wxButton(this, ID_SEARCH_FOCUS, "Search Focus");
    qg_btnfocus->Hide();
    qg_btnnext = new wxButton(this, ID_SEARCH_NEXT, "Search Next");
    qg_btnnext->Hide();
    // Clicks on the buttons with these ids, and on GTK the accelerators,
    // which arrive as menu events with the accelerator's id.
    for (const auto& type : {wxEVT_BUTTON, wxEVT_MENU}) {
        Bind(type, &wxQuickGuideFrame::onContents, this, ID_CONTENTS);
        Bind(type, &wxQuickGuideFrame::onHistory, this, ID_HISTORY);
        Bind(type, &wxQuickGuideFrame::onSearchNext, this, ID_SEARCH_NEXT);
        Bind(type, &wxQuickGuideFrame::onSearchFocus, this, ID_SEARCH_FOCUS);
    }

    tools->Add(qg_contents, 0, wxLEFT | wxRIGHT, 4);
    tools->Add(qg_history, 0, wxLEFT | wxRIGHT, 4);
    tools->AddSpacer(8);
    tools->Add(qg_search, 1, wxLEFT | wxRIGHT, 4);
    layout->Add(tools, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 4);

    wxBoxSizer* page = new wxBoxSizer(wxHORIZONTAL);
    // The view is created with the document, and initial focus goes to it so keys act on the page
    // rather than on the search box.
    qg_view = new wxQuickGuide(this, document);
    qg_view->SetFocus();
    page->Add(qg_view, 1, wxEXPAND);
    qg_scrollbar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxSB_VERTICAL);
    page->Add(qg_scrollbar, 0, wxEXPAND);
    // No border at the right: the scroll bar touches the frame's edge.
    layout->Add(page, 1, wxEXPAND | wxTOP | wxBOTTOM | wxLEFT, 4);

    // The callback gets a pointer to this member, so the data lives exactly as long as the frame;
    // it must be filled in before the callback can run.
    qg_userdata.view = qg_view;
    qg_userdata.frame = this;
    qg_history->SetMenuCallback(splitbuttonCallback, &qg_userdata);

    SetSizer(layout);
    Layout();

    // F1 shows the contents, Alt+Left steps back in history, F3 repeats the search, Ctrl+F focuses
    // the search box.
    wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_F1, ID_CONTENTS},
                                 {wxACCEL_ALT, WXK_LEFT, ID_HISTORY},
                                 {wxACCEL_NORMAL, WXK_F3, ID_SEARCH_NEXT},
                                 {wxACCEL_CTRL, 'F', ID_SEARCH_FOCUS}};
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));

    // The view is given the scroll bar, while the frame receives the scroll bar's events and turns
    // them into ScrollTo calls in onScroll.
    qg_view->SetScrollBar(qg_scrollbar);
    for (const auto& type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP,
                            wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                            wxEVT_SCROLL_THUMBTRACK})
        qg_scrollbar->Bind(type, &wxQuickGuideFrame::onScroll, this);

    // Set only once every control and binding exists.
    signature = ALIVE;
}

wxQuickGuideFrame::~wxQuickGuideFrame()
{
    // Destroyed with its parent the window never saw its close event.
    signature = 0;
}

// ---------------------------------------------------------------------------
// Forwarding to the view

void wxQuickGuideFrame::SetContent(const void* document)
{
    // The assertions report a missing view in debug builds only; release builds call through
    // regardless.
    wxASSERT_MSG(qg_view, "qg_view");
    qg_view->SetContent(document);
    qg_view->Redraw();
}

const void* wxQuickGuideFrame::GetContent() const
{
    wxASSERT_MSG(qg_view, "qg_view");
    return qg_view->GetContent();
}

bool wxQuickGuideFrame::SetTopic(int32_t id)
{
    wxASSERT_MSG(qg_view, "qg_view");
    // Passes -1 as the scroll argument, as the other callers do when no remembered scroll position
    // from the history applies.
    return qg_view->SetTopic(id, -1);
}

int32_t wxQuickGuideFrame::GetTopic() const
{
    wxASSERT_MSG(qg_view, "qg_view");
    return qg_view->GetTopic();
}

int wxQuickGuideFrame::GetTopicCount() const
{
    wxASSERT_MSG(qg_view, "qg_view");
    return qg_view->GetTopicCount();
}

void wxQuickGuideFrame::SetContext(int flag)
{
    wxASSERT_MSG(qg_view, "qg_view");
    // The flag is a bit index into the view's 32-bit context mask, hence the range 0 to 31.
    wxASSERT_MSG(flag >= 0 && flag < 32, "flag >= 0 && flag < 32");
    qg_view->SetContext(flag);
}

void wxQuickGuideFrame::ClearContext(int flag)
{
    wxASSERT_MSG(qg_view, "qg_view");
    wxASSERT_MSG(flag >= 0 && flag < 32, "flag >= 0 && flag < 32");
    qg_view->ClearContext(flag);
}

void wxQuickGuideFrame::SetContextMask(uint32_t mask)
{
    wxASSERT_MSG(qg_view, "qg_view");
    qg_view->SetContextMask(mask);
}

uint32_t wxQuickGuideFrame::GetContextMask() const
{
    wxASSERT_MSG(qg_view, "qg_view");
    return qg_view->GetContextMask();
}

void wxQuickGuideFrame::SetMargins(int horizontal, int top)
{
    wxASSERT_MSG(qg_view, "qg_view");
    qg_view->SetMargins(horizontal, top);
}

// Unlike the other forwarders, these setters do not assert that the view exists.
void wxQuickGuideFrame::SetTextColour(uint32_t colour) { qg_view->SetTextColour(colour); }
void wxQuickGuideFrame::SetMarkerColour(uint32_t colour) { qg_view->SetMarkerColour(colour); }
void wxQuickGuideFrame::SetLinkColour(uint32_t colour) { qg_view->SetLinkColour(colour); }
void wxQuickGuideFrame::SetRuleColour(uint32_t colour) { qg_view->SetRuleColour(colour); }
void wxQuickGuideFrame::SetPageColour(uint32_t colour) { qg_view->SetPageColour(colour); }
void wxQuickGuideFrame::SetCodeColour(uint32_t colour) { qg_view->SetCodeColour(colour); }
void wxQuickGuideFrame::SetHitColour(uint32_t colour) { qg_view->SetHitColour(colour); }

void wxQuickGuideFrame::SetFontSize(int points)
{
    wxASSERT_MSG(qg_view, "qg_view");
    qg_view->SetFontSize(points);
}

void wxQuickGuideFrame::SetFontFace(const wxString& face, bool mono)
{
    wxASSERT_MSG(qg_view, "qg_view");
    qg_view->SetFontFace(face, mono);
}

void wxQuickGuideFrame::SetDPI(int dpi)
{
    wxASSERT_MSG(qg_view, "qg_view");
    qg_view->SetDPI(dpi);
}

bool wxQuickGuideFrame::SetVariable(const wxString& name, const wxString& value)
{
    wxASSERT_MSG(qg_view, "qg_view");
    return qg_view->SetVariable(name, value);
}

wxString wxQuickGuideFrame::GetVariable(const wxString& name) const
{
    wxASSERT_MSG(qg_view, "qg_view");
    return qg_view->GetVariable(name);
}

// ---------------------------------------------------------------------------
// Events

void wxQuickGuideFrame::onClose(wxCloseEvent& event)
{
    signature = 0;
    event.Skip();   // the default processing destroys the window
}

void wxQuickGuideFrame::onScroll(wxScrollEvent& event)
{
    // Only the vertical bar is handled.
    if (event.GetOrientation() == wxHORIZONTAL)
        return;
    // ScrollTo takes an absolute position when its second argument is true and a relative step
    // when false; with a 20-pixel line and a 400-pixel view, page down moves 380 pixels, so one
    // line of the old screen stays visible.
    const int lh = qg_view->GetLineHeight();
    const int visible = qg_view->GetClientSize().y;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLL_TOP)
        qg_view->ScrollTo(0, true);
    else if (type == wxEVT_SCROLL_BOTTOM)
        qg_view->ScrollTo(qg_view->GetScrollRange(), true);   // clamped to the last screenful
    else if (type == wxEVT_SCROLL_LINEUP)
        qg_view->ScrollTo(-lh, false);
    else if (type == wxEVT_SCROLL_LINEDOWN)
        qg_view->ScrollTo(lh, false);
    else if (type == wxEVT_SCROLL_PAGEUP)
        qg_view->ScrollTo(lh - visible, false);
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        qg_view->ScrollTo(visible - lh, false);
    else if (type == wxEVT_SCROLL_THUMBTRACK)
        qg_view->ScrollTo(event.GetPosition(), true);
}

void wxQuickGuideFrame::onContents(wxCommandEvent&)
{
    // The current place is stored before leaving it so the history can return to it.
    qg_view->RememberPosition();
    qg_view->SetTopic(-1, -1);
}

void wxQuickGuideFrame::onHistory(wxCommandEvent& event)
{
    int32_t topic = 0, scroll = 0;
    bool found = false;
    // A history menu item's id is its history index; the accelerator's menu
    // event (id ID_HISTORY) steps back like a click.
    if (event.GetEventType() == wxEVT_MENU && event.GetId() != ID_HISTORY) {
        // The menu item's id is the history index; a plain button click arrives as wxEVT_BUTTON
        // and takes the step-back branch.
        const int index = event.GetId();
        // The range check runs before HistoryGoTo, so an id outside 0 to 15 never reaches the
        // view.
        found = index >= 0 && index < HISTORY_ENTRIES && qg_view->HistoryGoTo(index, &topic, &scroll);
    } else {
        found = qg_view->HistoryBack(&topic, &scroll);
    }
    // A failed lookup, or an entry for the topic already shown, changes nothing and records no
    // position.
    if (!found || topic == qg_view->GetTopic())
        return;
    qg_view->RememberPosition();
    qg_view->SetTopic(topic, scroll);
}

void wxQuickGuideFrame::onSearch(wxCommandEvent&)
{
    const wxString text = qg_search->GetValue();
    // The comparison ignores case; a repeat of the last search skips searching again and only
    // moves on to another topic with hits.
    const bool repeated = text.IsSameAs(qg_view->GetSearchText(), false);
    if (!repeated) {
        // When the first pass finds nothing, the search is retried once with the last argument
        // set.
        int hits = qg_view->Search(text, true, false);
        if (hits == 0)
            hits = qg_view->Search(text, true, true);
        // With no hits at all the box turns red and the view is redrawn, but the topic stays as it
        // was.
        if (hits == 0) {
            qg_search->SetForegroundColour(NO_HITS);
            qg_search->Refresh();
            qg_view->Redraw();
            return;
        }
    }

    // Topics are taken by index: the contents topic's id -1 is no "none".
    const int count = qg_view->GetTopicCount();
    const int current = qg_view->GetTopicIndex();
    // An empty document or a view with no current topic index skips picking a topic.
    if (count > 0 && current >= 0) {
        // The picked index is turned into a topic id before SetTopic, since SetTopic works on ids.
        const int picked = qgPickSearchTopic(qg_view->TopicsWithSearchHits(), current, repeated);
        if (picked != current)
            qg_view->SetTopic(qg_view->TopicIdAt(picked), -1);
    }
    // Asks the view to bring a hit into sight on the redraw that follows.
    qg_view->SetScrollToHit(true);
    qg_view->Redraw();
    qg_view->SetFocus();
}

void wxQuickGuideFrame::onSearchNext(wxCommandEvent& event)
{
    // F3 reuses the Enter handler; with unchanged text it counts as a repeat and moves to the next
    // topic with hits.
    onSearch(event);
}

void wxQuickGuideFrame::onSearchFocus(wxCommandEvent&)
{
    qg_search->SetFocus();
}

void wxQuickGuideFrame::onSearchText(wxCommandEvent&)
{
    const wxColour colour = qg_search->GetForegroundColour();
    // Matches the NO_HITS colour; any other colour the box has is left alone.
    if (colour.Red() > 191 && colour.Green() == 0 && colour.Blue() == 0) {
        qg_search->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        qg_search->Refresh();
    }
}

// ---------------------------------------------------------------------------
// History menu

void splitbuttonCallback(wxMenu* menu, void* userdata)
{
    QgHistoryMenuData* data = static_cast<QgHistoryMenuData*>(userdata);
    // The menu is rebuilt on each call, so the old items go first.
    while (menu->GetMenuItemCount() > 0)
        menu->Destroy(menu->FindItemByPosition(0));
    for (int n = 0; n < HISTORY_ENTRIES; ++n) {
        int32_t topic = 0;
        const char* heading = nullptr;
        // The list ends at the first index with no history entry.
        if (!data->view->HistoryEntry(n, &topic, nullptr, &heading))
            break;
        wxMenuItem* item = menu->Append(n, MenuLabel(heading), wxString());
        // The entry for the topic now shown is drawn in bold.
        if (topic == data->view->GetTopic())
            qgSetMenuItemBold(item, data->frame->GetFont());
    }
    // connectedMenu records the menu already bound, so rebuilding the same menu does not add a
    // second handler that would run onHistory twice per pick.
    if (data->connectedMenu != menu) {
        menu->Bind(wxEVT_MENU, &wxQuickGuideFrame::onHistory, data->frame);
        data->connectedMenu = menu;
    }
}
