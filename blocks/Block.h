// Block: one node of a block program tree.
//
// Chains: a block's children hang off a head node (a Block without tool,
// m_children) whose m_next is the first child. The worksheet keeps a root
// block (also without tool) whose m_next chain holds the top-level blocks.
// A block owns its face image, its values and its child-head node with all
// children; it does not own its m_next siblings: chains are freed with
// DeleteChain, and a single block is freed by unlinking it and deleting it.
#pragma once

#include "BlockImage.h"
#include "ToolInfo.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>

class Block {
public:
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    // Frees the child chain, the child-head node and the face; never m_next.
    ~Block();

    Block* m_next = nullptr;
    Block* m_children = nullptr;   // child-head node; null until first needed
    Block* m_parent = nullptr;     // owner of the chain holding this block; null at top level
    int m_x = 0, m_y = 0;
    const ToolInfo* m_tool = nullptr; // not owned; null only in head nodes and the root
    std::unique_ptr<BlockImage> m_bitmap;
    wxArrayString m_params;        // index-parallel to the tool's parameter lists
    int m_firstline = 0, m_lastline = 0; // 1-based generated script lines
    wxString m_warning;
    bool m_checked = true;
    bool m_generated = false;

    // Deletes every block after this one in its chain; this one stays with
    // m_next null.
    void DeleteChain();
    // The child-head node, created on first use.
    Block* GetChildRoot();
    // Appends a block at the end of this block's child chain, as its child.
    void AppendChild(Block* child);
    // Appends a block at the end of the chain that this block (a head node
    // or the root) starts, as a block without parent.
    void AppendToChain(Block* block);
    // Removes this block from the chain after `head` without deleting it;
    // false when it is not in that chain. Its own m_next is cleared.
    bool Unlink(Block* head);
    // Number of blocks in the child chain.
    int CountChildren() const;

    // 1 at the top level; else 1 + earlier siblings of the same category.
    int BlockSequence() const;
    // Face size (160 x 32 without face), widened to the widest child extent.
    void GetExtent(int* width, int* height) const;

    bool IsEvent() const;
    bool IsAction() const;
    bool IsFlow() const;
    bool IsStore() const; // compute
    bool IsSameTool(const ToolInfo* tool) const;
    bool IsIfElse() const;
    bool IsIfNoElse() const;

    wxString GetToolCategory() const;
    wxString GetToolKey() const;
    wxString GetToolSyntax() const;
    wxString GetToolConfig() const;
    int GetId() const;

    // Value n, or the empty text when the block holds fewer values.
    wxString GetParam(size_t n) const;
    // Grows the value list with empty texts as needed, then sets value n.
    void SetParam(size_t n, const wxString& value);
    // Stores the warning while m_checked is set, otherwise clears it.
    void SetWarning(const wxString& text);

    // The name check of store-field parameter n (its key, less its prefix,
    // begins with "var"): the value is a store-field name
    // (IsStoreFieldName). The field of an "if" block, or of a "loop" that
    // does not count, may also name a system function, which the condition
    // calls as a query; a counter must be a field.
    bool HasValidFieldName(size_t n) const;
};

// Adds to `files` every existing regular file named by a file parameter
// (mask beginning with '*') in the chain starting at `first` (itself
// included) and all descendants, each once, ignoring case. `masks`, when
// given, gets beside each file the mask of the parameter that named it
// first (the file patterns its picker offers).
void CollectFiles(const Block* first, wxArrayString& files, wxArrayString* masks = nullptr);
