// Writing script files: header, declarations, generated code, design block.
#include "CodeGen.h"
#include "ParamTypes.h"
#include "ReplacingFile.h"
#include "Script.h"
#include "ScriptText.h"
#include "Utf8Text.h"
#include "VariableTyping.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <cerrno>
#include <string>

#include <unistd.h>

namespace {

const char* const notice[] = {
    "// NOTE: The lines below are required for Vesk Blocks Designer.",
    "// If you edit or remove this comment, you will longer be able",
    "// to edit this program with Vesk Blocks Designer.",
};

const uint32_t NUMBER_BIT = 1u << VTYPE_NUMBER;
const uint32_t STRING_BIT = 1u << VTYPE_STRING;

// The description cut at every CR and every LF; nothing follows a final
// separator.
wxArrayString DescriptionLines(const wxString& description)
{
    wxArrayString parts;
    wxString part;
    for (wxUniChar c : description) {
        if (c == '\r' || c == '\n') {
            parts.Add(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.Add(part);
    return parts;
}

void AddHeader(wxArrayString& lines, const wxString& path, const wxString& description)
{
    lines.Add("// " + ScriptFileName(path));
    lines.Add("//");
    for (wxString part : DescriptionLines(description)) {
        part.Trim(true).Trim(false);
        lines.Add(part.empty() ? wxString("//") : "// " + part);
    }
    lines.Add(wxString());
}

// One generation pass; true when the declarations it wrote are final. The
// declarations stand before the code that decides the field types, so they
// are written as the types stand before the code is generated; the pass is
// final when the code added no type, and only then is its text kept.
bool GeneratePass(wxArrayString& lines, const wxString& path, const wxString& description,
                  Block& root, const ToolInfo& tools)
{
    lines.Empty(); // keeps the room
    AddHeader(lines, path, description);

    const wxString stringSize = wxString::Format(wxS("{%d}"), default_string_size);
    size_t reserved = 0, untyped = 0;
    for (size_t i = 0; i < varnames.size(); ++i) {
        if (varflags[i] & NUMBER_BIT) {
            lines.Add(wxS("var n_") + varnames[i]);
            ++reserved;
        }
        if (varflags[i] & STRING_BIT) {
            lines.Add(wxS("var a_") + varnames[i] + stringSize);
            ++reserved;
        }
        if (!(varflags[i] & (NUMBER_BIT | STRING_BIT)))
            ++untyped;
    }
    lines.Add(wxString());

    GenerateCode(lines, &root, tools);

    size_t declared = 0, stillUntyped = 0;
    for (uint32_t flags : varflags) {
        declared += (flags & NUMBER_BIT ? 1 : 0) + (flags & STRING_BIT ? 1 : 0);
        if (!(flags & (NUMBER_BIT | STRING_BIT)))
            ++stillUntyped;
    }
    if (declared != reserved)
        return false;
    if (stillUntyped == 0)
        return true;
    // No template gave these names a type: they become numbers.
    if (stillUntyped == untyped)
        for (uint32_t& flags : varflags)
            if (!(flags & (NUMBER_BIT | STRING_BIT)))
                flags |= NUMBER_BIT;
    return false;
}

size_t CountBlocks(const Block* first)
{
    size_t n = 0;
    for (const Block* b = first; b; b = b->m_next)
        n += 1 + (b->m_children ? CountBlocks(b->m_children->m_next) : 0);
    return n;
}

// Script lines on their way into the file: each line as UTF-8 bytes ended
// by CR LF, gathered into pieces of about 64 KiB and written a piece at a
// time, so that the script is never held as one text.
class ScriptOutput {
public:
    explicit ScriptOutput(ReplacingFile& file) : file_(file) { buffer_.reserve(PIECE + 4096); }

    // False once anything failed (Error tells why).
    bool Line(const wxString& line) { return Line(line.wx_str(), line.length()); }
    bool Line(const wxChar* text, size_t length, const char* prefix = "")
    {
        if (error_ != 0)
            return false;
        buffer_ += prefix;
        if (!AppendUtf8(text, length, buffer_)) {
            // A character UTF-8 cannot hold (from a file read leniently,
            // or typed): the old script stays as it is.
            error_ = EILSEQ;
            return false;
        }
        buffer_ += "\r\n";
        return buffer_.size() < PIECE || Flush();
    }

    bool Flush()
    {
        if (error_ == 0 && !file_.Write(buffer_.data(), buffer_.size()))
            error_ = file_.Error();
        buffer_.clear();
        return error_ == 0;
    }

    int Error() const { return error_; }

private:
    static const size_t PIECE = 65536;
    ReplacingFile& file_;
    std::string buffer_;
    int error_ = 0;
};

bool WriteDesignBlock(ScriptOutput& out, const wxString& model, const wxString& designtext)
{
    if (!out.Line(wxString()))
        return false;
    for (const char* line : notice)
        if (!out.Line(line))
            return false;
    if (!out.Line("//") || !out.Line("//-Begin [" + model + "]"))
        return false;
    // Each design line straight from the design text, behind its marker.
    const wxChar* const text = designtext.wx_str();
    size_t start = 0;
    while (start < designtext.length()) {
        size_t end = designtext.find('\n', start);
        if (end == wxString::npos)
            end = designtext.length();
        if (end > start && !out.Line(text + start, end - start, "//- "))
            return false;
        start = end + 1;
    }
    return out.Line("//-End");
}

bool WriteWholeScript(const wxString& path, const wxString& model, Block& root, const ToolInfo& tools,
                     const wxString& designtext, const wxString& description, int& error)
{
    // Failures are reported by the result; the toolkit's own error
    // messages would pop up over the caller's.
    wxLogNull quiet;
    // An existing script that cannot even be opened, or that is marked
    // read-only, is left alone.
    if (wxFileExists(path)) {
        if (!CanOpenScript(path, error))
            return false;
        if (access(path.fn_str(), W_OK) != 0) {
            error = errno; // marked read-only, or on a read-only disk
            return false;
        }
    } else if (wxDirExists(path)) {
        error = EISDIR;
        return false;
    }
    ReplacingFile file;
    if (!file.Open(path)) {
        error = file.Error();
        return false;
    }

    ResetVariables(root);
    // Room for the lines above the design block at once: a block takes at
    // most two lines of code, a field at most two declarations.
    const size_t expectedLines = 2 * CountBlocks(root.m_next) + 2 * varnames.size()
        + size_t(description.Freq('\n') + description.Freq('\r')) + 64;
    // The field types as repeated passes would settle them, so that the
    // pass below is the final one.
    SettleVariableTypes(root, tools, expectedLines);
    wxArrayString lines;
    lines.Alloc(expectedLines);
    // Every pass that is not final adds type bits, and bits are never
    // taken away, so the passes end.
    while (!GeneratePass(lines, path, description, root, tools)) {
    }
    EndVariableLookups();

    ScriptOutput out(file);
    for (const wxString& line : lines)
        if (!out.Line(line))
            break;
    if (!out.Error())
        WriteDesignBlock(out, model, designtext);
    if (!out.Flush() || !file.Commit()) {
        error = out.Error() ? out.Error() : file.Error();
        return false;
    }
    return true;
}

} // namespace

bool WriteScript(const wxString& path, const wxString& model, Block& root, const ToolInfo& tools,
                 const wxString& designtext, const wxString& description, int* error)
{
    int failure = 0;
    const bool written = WriteWholeScript(path, model, root, tools, designtext, description, failure);
    if (error)
        *error = written ? 0 : failure;
    return written;
}
