// The split button's part of the toolkit's XML resources: the resource
// handler, and SplitButton::LoadMenu. It is a library of its own
// (quickguide_xrc) because it brings in the XML-resource, XML and HTML
// libraries, which a program that does not use XML resources has no reason
// to load at every start.
#ifndef SPLITBUTTON_XRC_H
#define SPLITBUTTON_XRC_H

#include "splitbutton.h"

#include <wx/xrc/xmlres.h>

// Lets XML resources create split buttons (class "SplitButton"). Its class
// information is registered at start-up of a program that links this
// library; a program that wants it adds the handler to its wxXmlResource.
class SplitButtonXmlHandler : public wxXmlResourceHandler {
public:
    SplitButtonXmlHandler();
    ~SplitButtonXmlHandler() override;
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(SplitButtonXmlHandler);
};

#endif
