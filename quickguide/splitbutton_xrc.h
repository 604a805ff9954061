// The split button's part of the toolkit's XML resources: the resource
// handler, and SplitButton::LoadMenu. It stays apart from the split button
// because it brings in the XML-resource, XML and HTML libraries: the tests
// link it as the library quickguide_xrc, the programs load it as a module
// once their main window has been painted (splitbutton_module.h).
#ifndef SPLITBUTTON_XRC_H
#define SPLITBUTTON_XRC_H

#include "splitbutton.h"

#include <wx/xrc/xmlres.h>

// Lets XML resources create split buttons (class "SplitButton"). Its class
// information is registered when its code is loaded; a program that wants
// to create split buttons from resources adds the handler to its
// wxXmlResource.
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
