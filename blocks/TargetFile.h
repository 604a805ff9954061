// Reading a target description file (.vtd) without images.
//
// The designer's loader calls these and only adds what needs a screen: the
// palette and face images, the palette controls and ToolInfo::paramoffset.
#pragma once

#include "IniFile.h"
#include "ToolInfo.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class ParamBounds;

// The four category sections in palette order, with their category words.
struct TargetCategory {
    const char* section; // "Event", "Action", "Flow", "Compute"
    const char* word;    // "event", "action", "flow", "compute"
};
extern const TargetCategory target_categories[4];

// [Settings] of a target description file.
struct TargetSettings {
    wxString label;       // Label
    wxString transfer;    // Transfer (program name without extension)
    wxString properties;  // Properties
    wxString boot;        // Boot (kept, unused)
    wxArrayString sysfuncs; // SysFunc split at runs of spaces
    int default_string_size = 100; // DefaultString, at least 16
    wxString shared;      // Shared
};
TargetSettings ReadTargetSettings(const IniFile& file);

// Makes `settings` current: refills ::sysfuncs, sets ::default_string_size,
// clears `shared` and inserts the Shared setting when it is not empty.
void ApplyTargetSettings(const TargetSettings& settings, ParamBounds& shared);

// SysFunc value split at spaces (a run of spaces counts as one).
wxArrayString SplitSysFuncs(const wxString& value);
// DefaultString as read with the default 100: values of 16 or less give 16.
int ClampDefaultString(long value);

// Caption and description of a category entry: "[caption]description", or
// the whole value as the description with the key in lower case as caption
// (also for an empty caption "[]").
struct PaletteEntry {
    wxString caption;
    wxString description;
};
PaletteEntry SplitPaletteEntry(const wxString& key, const wxString& value);

// One parameter line of a tool section: label = [key:mask@default]tooltip.
struct ParameterLine {
    wxString label, key, mask, defvalue, tooltip;
};
ParameterLine SplitParameterLine(const wxString& label, const wxString& value);
// Default derived from a mask when the line gives none.
wxString DefaultFromMask(const wxString& mask);
// TFLAG_* of a ".type" value (words compared ignoring case).
uint32_t TypeFlagsFromWords(const wxString& words);

// Reads the tool's own section [category:key] into its templates, flags and
// parameter lists (appending to them).
void ReadToolSection(const IniFile& file, ToolInfo& tool);

// A new tool record for a category entry: key, category word, description,
// id, templates, flags and parameters; no images, paramoffset 0. The
// caption goes to `caption` when given. The caller links it into its list.
ToolInfo* NewToolRecord(const IniFile& file, const wxString& category, const wxString& key,
                        const wxString& entry, wxString* caption = nullptr);

// Reads all tools of the four categories in file order and pushes each at
// the head of the list (so the list ends newest first), as the designer's
// loader does but without palettes. Returns the number of tools read.
int ReadTargetTools(const IniFile& file, ToolInfo& head);
