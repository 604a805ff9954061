/*
 * Checks, using only the class name, that a split button resource handler is registered at run
 * time. Its class information must exist and derive from the resource handler base. An instance
 * made by name is added to a resource, and it must accept a SplitButton node and refuse a wxButton
 * node.
 */
#include "qgtest_handler.h"

#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>

testing::AssertionResult SplitButtonHandlerRegistered()
{
    const wxClassInfo* info = wxClassInfo::FindClass("SplitButtonXmlHandler");
    if (!info)
        return testing::AssertionFailure() << "no class information named SplitButtonXmlHandler";
    if (!info->IsKindOf(wxCLASSINFO(wxXmlResourceHandler)))
        return testing::AssertionFailure() << "SplitButtonXmlHandler is no resource handler";
    std::unique_ptr<wxObject> made(info->CreateObject());
    auto* handler = dynamic_cast<wxXmlResourceHandler*>(made.get());
    if (!handler)
        return testing::AssertionFailure() << "SplitButtonXmlHandler cannot be created by name";
    // As a program would use it: added to a resource, which owns it then.
    wxXmlResource resources(wxXRC_NO_SUBCLASSING);
    resources.AddHandler(handler);
    // The resource owns the handler now, so the unique_ptr gives it up; otherwise it would be
    // deleted twice.
    made.release();
    wxXmlNode splitButton(wxXML_ELEMENT_NODE, "object");
    splitButton.AddAttribute("class", "SplitButton");
    wxXmlNode button(wxXML_ELEMENT_NODE, "object");
    button.AddAttribute("class", "wxButton");
    if (!handler->CanHandle(&splitButton) || handler->CanHandle(&button))
        return testing::AssertionFailure() << "the handler does not take exactly SplitButton nodes";
    return testing::AssertionSuccess();
}
