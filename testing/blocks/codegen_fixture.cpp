/*
 * Implements the script generation test helpers. A target file is read into shared settings and a
 * tool list, worksheets and tools are built in code, and a per-test temporary folder with raw byte
 * file access lets tests compare output exactly. Setup and lookup problems are reported with
 * ADD_FAILURE, so the test goes on and fails at its end instead of aborting.
 */
#include "codegen_fixture.h"

#include "IniFile.h"
#include "TargetFile.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

wxString SourcePath(const std::string& relative)
{
    // With the variable unset, the path is relative to the current folder; for example, root
    // "/src" and "a/b.ini" give "/src/a/b.ini".
    const char* root = std::getenv("M2200_SOURCE_DIR");
    return wxString::FromUTF8((std::string(root ? root : ".") + "/" + relative).c_str());
}

LoadedTarget::LoadedTarget(const wxString& path)
{
    // A missing file leaves `loaded` false, so a test can check `loaded` before it uses the tools.
    if (!wxFileExists(path)) {
        ADD_FAILURE() << "target file missing: " << path;
        return;
    }
    const IniFile file(path);
    ApplyTargetSettings(ReadTargetSettings(file), shared);
    ReadTargetTools(file, tools);
    loaded = true;
}

LoadedTarget::~LoadedTarget()
{
    DeleteToolList(tools);
}

const ToolInfo* LoadedTarget::Tool(const wxString& category, const wxString& key) const
{
    // The walk starts after the head, which is skipped. When a category and key repeat, the first
    // match wins.
    for (const ToolInfo* t = tools.next; t; t = t->next)
        if (t->category == category && t->key == key)
            return t;
    ADD_FAILURE() << "no tool " << category << ":" << key;
    return nullptr;
}

Sheet::~Sheet()
{
    root.DeleteChain();
}

Block* Sheet::Add(Block* parent, const ToolInfo* tool, std::initializer_list<const char*> values)
{
    Block* block = new Block;
    block->m_tool = tool;
    // Values fill the parameters by position, starting at index 0.
    size_t i = 0;
    for (const char* value : values)
        block->SetParam(i++, wxString::FromUTF8(value));
    if (parent)
        parent->AppendChild(block);
    else
        root.AppendToChain(block);
    return block;
}

ToolInfo* MakeTool(const char* category, const char* key, const char* syntax,
                   std::initializer_list<ParamSpec> params, const char* config, const char* event)
{
    ToolInfo* tool = new ToolInfo;
    tool->category = category;
    tool->key = key;
    tool->id = ToolId(category, key);
    tool->templates[TEMPLATE_SYNTAX] = wxString::FromUTF8(syntax);
    tool->templates[TEMPLATE_CONFIG] = wxString::FromUTF8(config);
    tool->templates[TEMPLATE_EVENT] = wxString::FromUTF8(event);
    // Each parameter adds one entry to each of the five parallel arrays, so index i names the same
    // parameter in all of them. Tooltips and defaults start empty.
    for (const ParamSpec& p : params) {
        tool->plabel.Add(p.label);
        tool->pkey.Add(p.key);
        tool->pmask.Add(p.mask);
        tool->ptooltip.Add(wxString());
        tool->pdefault.Add(wxString());
    }
    return tool;
}

TempDir::TempDir()
{
    // mkdtemp rewrites the trailing XXXXXX in the buffer with a unique name, so the path is read
    // back from the buffer; on failure the pattern itself becomes the path.
    std::string pattern = (std::filesystem::temp_directory_path() / "m2200-codegen-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        ADD_FAILURE() << "cannot create a temporary folder";
    path = wxString::FromUTF8(pattern.c_str());
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Owner permissions are added back on the folder first, so that removal can go ahead. The
    // error_code overloads keep failures from throwing out of the destructor.
    std::filesystem::permissions(path.utf8_string(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path.utf8_string(), ignored);
}

wxString TempDir::File(const wxString& name) const
{
    return path + "/" + name;
}

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    // Reads the whole file unchanged; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    // Truncation makes the file hold exactly `bytes`, whatever it held before.
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
