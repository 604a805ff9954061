// Script files (.vsk): generated Vesk source followed by the block design
// in marker comments, so that the designer can open the file again.
//
//   // <file name>
//   //
//   // <description lines>
//
//   var n_x / var a_s{size}     declarations
//
//   <boot function and event functions>
//
//   // NOTE: ... (three lines) and "//"
//   //-Begin [<model>]
//   //- <design text line>       one per line
//   //-End
//
// Files are written as UTF-8 without byte-order mark, lines ended by CR LF.
#pragma once

#include "Block.h"
#include "ToolInfo.h"

#include <wx/string.h>

// Generates the script of the worksheet under `root` and writes it to
// `path`, replacing the file only once the new one is complete (the old
// file stays intact on any failure). `tools` is the head of the tool list,
// `model` the target model, `designtext` the block and audio lines.
// Records the generated line ranges in the blocks. False on any failure;
// `error` (when given) then gets the system's error code (errno values) of
// the step that failed, and 0 on success.
bool WriteScript(const wxString& path, const wxString& model, Block& root, const ToolInfo& tools,
                 const wxString& designtext, const wxString& description, int* error = nullptr);

// The design text of a script file, its model line ("[model]") first when
// the design block names one; the empty text when the file cannot be read,
// has no design block or the block is damaged. The description from the
// file's header goes to `description` when given. `readError` (when given)
// gets the system's error code (errno values) when the file could not be
// read at all, and 0 when it was read, so that an unreadable file can be
// told from one without a design block.
wxString ReadScript(const wxString& path, wxString* description = nullptr,
                    int* readError = nullptr);

// The decoded text of a script file's bytes: a byte-order mark decides the
// encoding; without one UTF-8 when the bytes are valid UTF-8, else Latin-1.
wxString DecodeScriptText(const char* data, size_t size);
