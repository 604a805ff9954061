// Loading of the split button's XML-resource handler. The handler and
// SplitButton::LoadMenu live in a module of their own (splitbutton_xrc.so)
// because they need the XML-resource, XML and HTML libraries: linked into a
// program, those libraries are loaded, relocated and initialised before its
// main window can show, for a handler that the program never adds to its
// resources. Loading the module registers the handler's class information.
#ifndef SPLITBUTTON_MODULE_H
#define SPLITBUTTON_MODULE_H

class wxWindow;

// Loads the module once, from the program's library folder: beside the
// executable's folder (the build tree and an installation under one prefix)
// or the folder it was installed to. True when the class information of
// SplitButtonXmlHandler is registered.
bool LoadSplitButtonXmlHandler();

// Loads the module when the program is idle after `window` (a part of the
// main window that is always shown) has been painted for the first time, so
// that the first picture of the window does not wait for it.
void LoadSplitButtonXmlHandlerAfterPaint(wxWindow* window);

#endif
