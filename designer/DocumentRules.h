// Rules of the designer's document commands that need no window: the
// title, the Info text of an opened script, the save dialog's extension,
// the drop-down split of a tool, and searches over the block tree.
#pragma once

#include "Block.h"

#include <wx/string.h>

// The Info text of a new script, and of an opened one without description.
extern const wxString DefaultDescription;

// "Vesk Blocks [model] - " and the script's name: the file name (after the
// last separator of either kind) up to its last '.', empty when it has no
// '.'; "(new script)" for an empty path.
wxString DocumentTitle(const wxString& model, const wxString& scriptPath);

// What the Info text shows for a description read from a script.
wxString InfoTextOf(const wxString& description);
// True when an opened script's description is the user's own text (not
// empty and not beginning with "Created with Vesk Blocks Designer" in any
// case), so that the Info page is worth showing.
bool IsOwnDescription(const wxString& description);

// The path with the extension "vsk" when it has none; `added` tells
// whether it was added.
wxString WithScriptExtension(const wxString& path, bool* added = nullptr);

// True when a click at `clickX` on a tool whose rectangle starts at
// `toolLeft` and is `toolHeight` high lies right of the square at the
// tool's left end, on its drop-down arrow part.
bool IsDropDownArrowClick(int toolLeft, int toolHeight, int clickX);

// The innermost block of the chain after `head` (children searched before
// their parent) whose generated lines (both ends inclusive) hold `line`;
// null when none, and for lines below 1, which never-generated blocks
// (0..0) would otherwise match.
Block* FindBlockOfLine(Block* head, int line);

// The block of the chain after `head`, or a descendant (searched first),
// whose warning mark of `markWidth` x `markHeight` pixels at its top-left
// corner holds the point (x, y); the chain's positions are relative to
// (offsetX, offsetY). Left and top edges count, right and bottom do not.
Block* FindBlockAtMark(Block* head, int x, int y, int offsetX, int offsetY, int markWidth,
                       int markHeight);
