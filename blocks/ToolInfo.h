// ToolInfo: one tool (block kind) of the loaded target.
#pragma once

#include "BlockImage.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

// Type flags from the ".type" words of a tool's section.
enum : uint32_t {
    TFLAG_BOOT = 1,   // the boot event ("boot" sets both flags)
    TFLAG_SINGLE = 2, // at most one such block at the top level
};

// Template indexes of ToolInfo::templates.
enum { TEMPLATE_SYNTAX = 0, TEMPLATE_CONFIG = 1, TEMPLATE_EVENT = 2 };

// Tools form a singly linked list, newest first, hanging off a head record
// (a default ToolInfo) whose `next` is the newest tool. The list owner frees
// the tools (DeleteToolList or one by one); a tool's images are owned by the
// tool and go with it.
class ToolInfo {
public:
    ToolInfo() = default;
    ToolInfo(const ToolInfo&) = delete;
    ToolInfo& operator=(const ToolInfo&) = delete;
    ~ToolInfo() = default;

    ToolInfo* next = nullptr;
    std::unique_ptr<BlockImage> dragbmp;  // block face with caption (also the drag image)
    std::unique_ptr<BlockImage> dragbmp2; // lighter face for alternating blocks; none for events
    std::unique_ptr<BlockImage> listbmp;  // palette picture
    wxString key;                         // as written in the target file
    wxString category;                    // "event", "action", "flow" or "compute"
    wxString description;
    int id = 0;                           // ToolId(category, key)
    wxString templates[3];                // TEMPLATE_SYNTAX, TEMPLATE_CONFIG, TEMPLATE_EVENT
    uint32_t flags = 0;                   // TFLAG_*
    // Parameter lists, always of equal length, one entry per parameter line.
    wxArrayString plabel, pkey, pmask, ptooltip, pdefault;
    // x where parameter texts start on the face; 0 until the designer has
    // measured the caption, which it does on the face's first use.
    mutable int paramoffset = 0;

    bool IsIf() const;   // flow "if", ignoring case
    bool IsElse() const; // flow "else", ignoring case

    // Index of the first parameter whose key, less its display prefix,
    // equals the given key ignoring case; -1 when none.
    int FindKey(const wxString& key) const;
    // PTYPE_* of parameter `index` (which must be in range).
    int ParameterType(int index) const;
    // Text standing for `value` on the block face and in parameter lists.
    wxString ValueToAlias(int index, const wxString& value) const;

private:
    // Types worked out from the masks, one per parameter, each with the
    // mask and key it came from, so that a changed list is noticed. Script
    // generation asks for the type of every placeholder it fills.
    struct TypeMemo {
        wxString mask, key;
        int type = -1;
    };
    mutable std::vector<TypeMemo> typeMemo;

};

// MurmurHash3, 32-bit x86 form.
uint32_t MurmurHash3_x86_32(const void* data, size_t length, uint32_t seed);

// Tool id: MurmurHash3 (seed 0) of the UTF-8 text category ':' key, low 14
// bits plus 0x4000; always within 16384..32767.
int ToolId(const wxString& category, const wxString& key);

// First tool after the head with the given id, or null.
const ToolInfo* FindTool(const ToolInfo& head, int id);

// Deletes every tool after the head (images included); head.next becomes null.
void DeleteToolList(ToolInfo& head);
