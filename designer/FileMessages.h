// Texts that tell the user why a script file could not be saved, opened or
// reopened at start-up, and which blocks of an opened design were left out.
// The system's reasons come from error codes (errno values).
#pragma once

#include <wx/string.h>

#include <cstddef>

// The system's own words for an error code; empty for 0.
wxString SystemReason(int error);

// A failed save: "The script could not be saved to", the path, and the
// system's reason (disk full, read-only folder, permission) when known.
wxString SaveFailureText(const wxString& path, int error);

// Open of a file that could not be read at all.
wxString UnreadableScriptText(const wxString& path, int error);

// Open of a design whose blocks nest deeper than a design file is read:
// how many were left out, and that saving now removes them.
wxString TooDeepBlocksText(size_t count);

// The same on the status line, after the start-up reopened such a design.
wxString TooDeepBlocksStatus(size_t count);

// Open of a design naming tools the target lacks: how many blocks were
// left out, and that saving now removes them. `count` blocks lack their
// tools; when `inside` blocks inside them went too, both numbers are said
// beside the whole.
wxString MissingToolBlocksText(size_t count, size_t inside, const wxString& model);

// The same on the status line, after the start-up reopened such a design.
wxString MissingToolBlocksStatus(size_t count, size_t inside, const wxString& model);

// Status texts of a start-up that did not reopen the last script; they
// name the file without its folder.
wxString NotReopenedUnreadableText(const wxString& path, int error);
wxString NotReopenedNoDesignText(const wxString& path);
wxString NotReopenedTargetText(const wxString& path, const wxString& model);
