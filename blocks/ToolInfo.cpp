/*
 * Implements the ToolInfo queries and the free functions over the tool list. TypeOfParameter works
 * out a parameter's type from its mask and key, and ParameterType keeps that result per index.
 * ValueToAlias uses the type to choose the text shown for a value, mapping numbered choice entries
 * back to their labels. ToolId hashes category and key with the MurmurHash3 routine into a fixed
 * id range. FindTool and DeleteToolList walk the singly linked list that begins after the head
 * record.
 */
#include "ToolInfo.h"

#include "Names.h"
#include "NumberText.h"
#include "ParamTypes.h"

#include <cstring>

bool ToolInfo::IsIf() const
{
    return IsNameNoCase(category, L"flow") && IsNameNoCase(key, L"if");
}

bool ToolInfo::IsElse() const
{
    return IsNameNoCase(category, L"flow") && IsNameNoCase(key, L"else");
}

// Keys are compared with their display prefix removed, so "!name" matches "name"; when keys
// repeat, the first match wins.
int ToolInfo::FindKey(const wxString& wanted) const
{
    for (size_t i = 0; i < pkey.size(); ++i)
        if (StripKeyPrefix(pkey[i]).CmpNoCase(wanted) == 0)
            return int(i);
    return -1;
}

namespace {

// Checks run in order. A leading '*' means a file pattern such as "*.mp3". A single numeric or
// range field means a number. Any other single field means a string, or a string combo when the
// key, less its prefix, starts with "var". With several fields the first may be a range, and the
// next field decides between fixed choices and a free-entry combo, which is numeric when its text
// after '>' starts with a number.
int TypeOfParameter(const wxString& mask, const wxString& key)
{
    if (mask.StartsWith(wxS("*")))
        return PTYPE_FILE;
    const wxArrayString fields = SplitMask(mask);
    if (fields.size() == 1 && (StartsWithNumber(fields[0]) || is_range_field(fields[0])))
        return PTYPE_NUMBER;
    if (fields.size() <= 1)
        return StripKeyPrefix(key).Left(3).CmpNoCase(wxS("var")) == 0 ? PTYPE_STRING_COMBO : PTYPE_STRING;
    const bool ranged = is_range_field(fields[0]);
    const wxString& looked = ranged ? fields[1] : fields[0];
    if (!IsFreeEntryField(looked))
        return ranged ? PTYPE_RANGE_COMBO : PTYPE_CHOICE;
    return StartsWithNumber(looked.AfterFirst('>')) ? PTYPE_NUMBER_COMBO : PTYPE_STRING_COMBO;
}

} // namespace

int ToolInfo::ParameterType(int index) const
{
    if (index < 0 || size_t(index) >= pmask.size() || size_t(index) >= pkey.size())
        return PTYPE_STRING; // callers pass valid indexes; this only avoids reading past the lists
    // The memo grows to the mask count but never shrinks; new entries hold type -1, so each type
    // is worked out on first use.
    if (typeMemo.size() < pmask.size())
        typeMemo.resize(pmask.size());
    TypeMemo& memo = typeMemo[size_t(index)];
    // The type is recomputed whenever the stored mask or key differs, so edits to the public lists
    // need no explicit invalidation.
    if (memo.type < 0 || memo.mask != pmask[index] || memo.key != pkey[index]) {
        memo.mask = pmask[index];
        memo.key = pkey[index];
        memo.type = TypeOfParameter(memo.mask, memo.key);
    }
    return memo.type;
}

namespace {

wxString Shorten(const wxString& text)
{
    // Texts of 13 or more characters become their first 10 plus "...", 13 in all, so
    // "abcdefghijklm" gives "abcdefghij..." while a 12-character text is kept whole.
    return text.length() >= 13 ? text.Left(10) + wxS("...") : text;
}

wxString FileAlias(const wxString& path)
{
    // Both kinds of separator are handled, then everything from the first dot is dropped, so
    // "C:\music\my.song.mp3" gives "my"; a name that still starts with '*', as a pattern does,
    // shows nothing.
    wxString name = path.AfterLast('/').AfterLast('\\').BeforeFirst('.');
    if (name.StartsWith(wxS("*")))
        return wxString();
    return Shorten(name);
}

} // namespace

wxString ToolInfo::ValueToAlias(int index, const wxString& value) const
{
    switch (ParameterType(index)) {
    case PTYPE_FILE:
        return FileAlias(value);
    case PTYPE_CHOICE:
    case PTYPE_RANGE_COMBO:
    case PTYPE_NUMBER_COMBO: {
        // Only a whole integer can match a numbered entry; any other value is shown as it is.
        int32_t number = 0;
        if (!IsWholeInteger(value, &number))
            return value;
        for (const wxString& field : SplitMask(pmask[index])) {
            if (is_range_field(field) || IsFreeEntryField(field))
                continue;
            const wxString entry = field.AfterFirst('>');
            // An entry value must be a number in the 32-bit range to match;
            // a lone sign is a number without digits, 0.
            int32_t entryNumber = 0;
            const bool loneSign = entry == wxS("+") || entry == wxS("-");
            if (entry.empty() || !IsNumericText(entry) || (!loneSign && !IsWholeInteger(entry, &entryNumber))
                || entryNumber != number)
                continue;
            // A field "Very_loud>3" shows "Very loud" for the value 3; an alias of just "_" shows
            // nothing.
            const wxString alias = field.BeforeFirst('>');
            if (alias == wxS("_"))
                return wxString();
            wxString shown = alias;
            shown.Replace(wxS("_"), wxS(" "));
            return shown;
        }
        // When no entry matches, the raw value is shown unshortened.
        return value;
    }
    case PTYPE_STRING_COMBO:
        return value;
    default:
        // Plain strings, numbers and unknown types are shortened to at most 13 characters.
        return Shorten(value);
    }
}

uint32_t MurmurHash3_x86_32(const void* data, size_t length, uint32_t seed)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const uint32_t c1 = 0xcc9e2d51, c2 = 0x1b873593;
    // Rotations are only by 13 or 15, so the shift by 32 - r never reaches the type width.
    auto rotl = [](uint32_t x, int r) { return (x << r) | (x >> (32 - r)); };
    uint32_t h = seed;
    const size_t blocks = length / 4;
    for (size_t i = 0; i < blocks; ++i) {
        const unsigned char* p = bytes + i * 4;
        // Each block is assembled byte by byte in little-endian order, so the hash is the same on
        // any host byte order and needs no aligned access.
        uint32_t k = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        k *= c1;
        k = rotl(k, 15);
        k *= c2;
        h ^= k;
        h = rotl(h, 13);
        h = h * 5 + 0xe6546b64;
    }
    const unsigned char* tail = bytes + blocks * 4;
    uint32_t k = 0;
    // The 1 to 3 leftover bytes are mixed into k the same way, but h gets no rotate and multiply
    // after them.
    switch (length & 3) {
    case 3:
        k ^= uint32_t(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        k ^= uint32_t(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = rotl(k, 15);
        k *= c2;
        h ^= k;
    }
    // Mixing in the length and then the final shifts and multiplies spreads every input bit across
    // the result; with empty input only the seed reaches here, so seed 0 gives 0.
    h ^= uint32_t(length);
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}

int ToolId(const wxString& category, const wxString& key)
{
    // The string must outlive its UTF-8 buffer, which it may own.
    const wxString name = category + wxS(":") + key;
    const wxScopedCharBuffer text = name.utf8_str();
    // Masking keeps 0..16383, and adding 0x4000 moves that to 16384..32767. The hash is
    // case-sensitive, so "flow:If" and "flow:if" get different ids.
    return int(MurmurHash3_x86_32(text.data(), text.length(), 0) & 0x3FFF) + 0x4000;
}

const ToolInfo* FindTool(const ToolInfo& head, int id)
{
    // The search starts after the head, whose own id is never checked; if ids collide, the first
    // tool found wins.
    for (const ToolInfo* t = head.next; t; t = t->next)
        if (t->id == id)
            return t;
    return nullptr;
}

void DeleteToolList(ToolInfo& head)
{
    // Each tool is unlinked before it is deleted, so head.next never points at freed memory and
    // ends up null.
    while (ToolInfo* tool = head.next) {
        head.next = tool->next;
        delete tool;
    }
}
