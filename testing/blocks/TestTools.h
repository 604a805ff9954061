// Small builders for block-model tests.
#pragma once

#include "Blocks.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// An image of a given size that counts how many images are alive.
class FakeImage : public BlockImage {
public:
    FakeImage(int w, int h) : m_w(w), m_h(h) { ++alive; }
    ~FakeImage() override { --alive; }
    int GetWidth() const override { return m_w; }
    int GetHeight() const override { return m_h; }
    static inline int alive = 0;

private:
    int m_w, m_h;
};

// One parameter of a test tool: key and mask (label = key less prefix).
struct Param {
    const char* key;
    const char* mask;
};

// A tool with the given parameters, its id computed like a loaded tool's.
inline ToolInfo* MakeTool(const wxString& category, const wxString& key,
                          std::initializer_list<Param> params = {})
{
    auto* tool = new ToolInfo;
    tool->category = category;
    tool->key = key;
    tool->id = ToolId(category, key);
    for (const Param& p : params) {
        tool->plabel.push_back(StripKeyPrefix(p.key));
        tool->pkey.push_back(p.key);
        tool->pmask.push_back(p.mask);
        tool->ptooltip.push_back(wxString());
        tool->pdefault.push_back(wxString());
    }
    return tool;
}

// A tool list that frees its tools.
struct ToolList {
    ToolInfo head;
    ToolList() = default;
    ToolList(const ToolList&) = delete;
    ~ToolList() { DeleteToolList(head); }
    ToolInfo* Add(ToolInfo* tool)
    {
        tool->next = head.next;
        head.next = tool;
        return tool;
    }
};

// A block of a tool with the given values.
inline Block* MakeBlock(const ToolInfo* tool, std::initializer_list<const char*> values = {})
{
    auto* block = new Block;
    block->m_tool = tool;
    for (const char* v : values)
        block->m_params.push_back(wxString::FromUTF8(v));
    return block;
}

// A root block that frees its tree.
struct Sheet {
    Block root;
    Sheet() = default;
    Sheet(const Sheet&) = delete;
    ~Sheet() { root.DeleteChain(); }
};

// The blocks of a tree in the order of their lines in the design text.
inline std::vector<Block*> BlocksInLineOrder(Block& root)
{
    std::vector<Block*> blocks;
    std::function<void(Block*)> walk = [&](Block* first) {
        for (Block* b = first; b; b = b->m_next) {
            blocks.push_back(b);
            if (b->m_children)
                walk(b->m_children->m_next);
        }
    };
    walk(root.m_next);
    return blocks;
}
