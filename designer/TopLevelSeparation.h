// Pushing overlapping top-level blocks apart, after a drop or a change that
// made a block larger. A plain function over the block tree, tested without
// windows.
#pragma once

#include "Block.h"
#include "WorksheetLayout.h"

// Moves overlapping top-level blocks apart (right or down) until none
// overlap; true when anything moved.
//
// Pass after pass, each block in chain order pushes every block in its way
// out of it: one whose centre is below its own goes below it, one whose
// centre is left of its own goes to its right (others wait for the pass in
// which the roles are swapped). Some crowded heaps never settle that way:
// blocks keep jumping over each other to the right without end. When the
// passes go on far longer than any heap that settles needs, the blocks go
// back to where they stood and are set down one by one in chain order
// instead, each moved right past the blocks set down before it that are in
// its way.
//
// `bounds`, when given, gets what the top-level blocks cover where they
// end up (measured once for the separation anyway).
bool SeparateTopLevel(Block& root, SheetBounds* bounds = nullptr);
