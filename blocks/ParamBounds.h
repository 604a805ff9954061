// ParamBounds: the target's shared parameters and their remembered defaults.
//
// A singly linked list hanging off a head element that carries no data and
// is held by value by its owner; the list owns its items (Insert allocates,
// Clear and the head's destructor free them).
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class Block;

class ParamBounds {
public:
    ParamBounds() = default;
    ParamBounds(const ParamBounds&) = delete;
    ParamBounds& operator=(const ParamBounds&) = delete;
    ~ParamBounds() { Clear(); }

    ParamBounds* next = nullptr;
    wxString name;          // compared case-sensitively
    wxString qualifier;     // label of the qualifying parameter; empty = none
    wxArrayString m_selvalue; // qualifier values seen, compared ignoring case
    wxArrayString m_defvalue; // default per qualifier value, same positions

    // One item per token of the Shared setting (blanks, TABs and commas
    // separate; "name[qualifier]"), each put at the front. Always true.
    bool Insert(const wxString& text);
    // Frees every item after the head.
    void Clear();
    // The remembered default, else the fallback.
    wxString GetDefault(const wxString& name, const wxString& qualvalue,
                        const wxString& fallback) const;
    // Remembers the value; false when `name` is not shared.
    bool SetDefault(const wxString& name, const wxString& qualvalue, const wxString& value);
    // Sets the parameter labelled `label` (ignoring case) to `value` in every
    // block below the chain head `chain`, nested blocks included; with a
    // qualifier label only where that parameter holds `qualvalue` (ignoring
    // case).
    // Blocks whose value this changed are added to `changed` when given.
    void PropagateGlobal(Block* chain, const wxString& label, const wxString& value,
                         const wxString& qualifier, const wxString& qualvalue,
                         std::vector<Block*>* changed = nullptr);
};
