/*
 * Gives the split button its XML-resource side. LoadMenu swaps the button's owned menu for one
 * loaded from the global wxXmlResource, and SplitButtonXmlHandler builds or fills a SplitButton
 * from a resource node of class SplitButton.
 */
#include "splitbutton_xrc.h"

void SplitButton::LoadMenu(const wxString& name)
{
    // The old menu is deleted first. If the named menu is missing, the button is left with a null
    // menu, and presses on the arrow part then skip it.
    delete menu;
    menu = wxXmlResource::Get()->LoadMenu(name);
}

wxIMPLEMENT_DYNAMIC_CLASS(SplitButtonXmlHandler, wxXmlResourceHandler);

SplitButtonXmlHandler::SplitButtonXmlHandler()
{
    // This lets a resource's style parameter name the common window styles.
    AddWindowStyles();
}

SplitButtonXmlHandler::~SplitButtonXmlHandler() = default;

bool SplitButtonXmlHandler::CanHandle(wxXmlNode* node)
{
    return IsOfClass(node, "SplitButton");
}

wxObject* SplitButtonXmlHandler::DoCreateResource()
{
    // An instance that the loader supplies is reused when it is a SplitButton; otherwise a new
    // button is made.
    SplitButton* button = m_instance ? dynamic_cast<SplitButton*>(m_instance) : nullptr;
    if (!button)
        button = new SplitButton;
    if (GetBool("hidden", false))
        button->Hide();   // before it is created, so that it is created hidden
    button->Create(m_parentAsWindow, GetID(), GetText("label"), GetPosition(), GetSize(),
                   GetStyle("style", 0));
    if (HasParam("bitmap"))
        button->SetBitmap(GetBitmap("bitmap", wxART_BUTTON, wxDefaultSize));
    SetupWindow(button);
    return button;
}
