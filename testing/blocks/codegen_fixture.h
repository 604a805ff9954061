// Helpers for the script generation tests: a target read from a file, a
// worksheet built in code, temporary folders and byte-exact file access.
#pragma once

#include "Block.h"
#include "ParamBounds.h"
#include "ToolInfo.h"

#include <wx/string.h>

#include <initializer_list>
#include <string>

// Path of a file in the source tree (M2200_SOURCE_DIR, else the current
// folder's ancestors are not searched: the variable is always set by CTest).
wxString SourcePath(const std::string& relative);

// A target description file loaded as the designer loads it, without images.
class LoadedTarget {
public:
    explicit LoadedTarget(const wxString& path);
    ~LoadedTarget();

    ToolInfo tools; // list head
    ParamBounds shared;
    bool loaded = false;

    // The tool of that category and key; fails the test when missing.
    const ToolInfo* Tool(const wxString& category, const wxString& key) const;
};

// A worksheet: the root block and blocks added in code.
class Sheet {
public:
    ~Sheet();
    Block root;

    // A new block of `tool` with the given values, appended at the top
    // level (parent null) or to the parent's children.
    Block* Add(Block* parent, const ToolInfo* tool, std::initializer_list<const char*> values = {});
};

// A tool made in code: category, key, templates and parameters given as
// {label, key, mask} triples.
struct ParamSpec {
    const char* label;
    const char* key;
    const char* mask;
};
ToolInfo* MakeTool(const char* category, const char* key, const char* syntax,
                   std::initializer_list<ParamSpec> params, const char* config = "",
                   const char* event = "");

// A fresh folder under the system's temporary folder, removed with its
// content at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    wxString File(const wxString& name) const;
    wxString path;
};

std::string ReadBytes(const wxString& path);
void WriteBytes(const wxString& path, const std::string& bytes);
