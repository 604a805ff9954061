// The busy notice shown while an outside program runs.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <functional>

// Runs `work` under a busy notice over `frame` titled "<action> <name>"
// (bold) with the text "Please wait...", every other window of the program
// disabled meanwhile, then brings `frame` back to the front. The notice
// itself stays enabled, so that it is drawn in full colour.
void RunUnderBusyNotice(wxWindow* frame, const wxString& action, const wxString& name,
                        const std::function<void()>& work);
