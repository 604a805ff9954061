// A main window over a small target whose tools have parameters of every
// type, with helpers to place blocks, focus them and edit the grid as a
// user would; and a helper to run the in-place editors modally.
#pragma once

#include "DesignerFixture.h"

#include <wx/propgrid/propgrid.h>

#include <functional>
#include <initializer_list>

// The target description of the parameter tests.
extern const char* const parameter_test_target;

class ParameterFixture : public DesignerFixture {
protected:
    void SetUp() override;

    const ToolInfo* Tool(const wxString& key) const;
    // A new block of the tool with these values, at the top level or as the
    // last child of `parent`.
    Block* AddBlock(const wxString& key, std::initializer_list<const char*> values,
                    Block* parent = nullptr);
    // Gives the block the focus and fills the grid for it.
    void Focus(Block* block);

    wxPGProperty* Property(const wxString& name) const;
    // Sets a property's value as an edit in the grid does: the grid's
    // change event reaches the main window.
    void Change(const wxString& name, const wxVariant& value);
    wxColour Colour(const wxString& name) const;

    wxPropertyGrid* grid = nullptr;
};

// Runs the dialog modally and calls `act` once it runs. A dialog still open
// long after `act` is ended with -1 and fails the test, so that a test never
// hangs.
int RunModal(wxDialog& dialog, const std::function<void()>& act);
// Clicks the dialog's OK or Cancel button.
void ClickButton(wxDialog& dialog, int id);
