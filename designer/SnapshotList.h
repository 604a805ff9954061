// The undo list's snapshots, kept compactly: each design text as compact
// bytes (UTF-8 for what it holds, Utf8Text.h), cut into pieces at line
// ends, and a piece that a snapshot shares with the one recorded before it
// (the lines before and after what an edit changed) held once for both. A
// hundred snapshots of a large design so take little more than one.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class SnapshotList {
public:
    // Pieces are cut at a line end at most this many bytes apart (longer
    // lines make longer pieces): small enough that an edit leaves most of
    // a large design's pieces to share, large enough that few are needed.
    enum { PIECE_BYTES = 4096 };

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // Entry i's text (i below size()).
    wxString operator[](size_t i) const;
    wxString Last() const { return (*this)[size() - 1]; }
    // Every entry's text, oldest first.
    wxArrayString Texts() const;

    void Clear() { m_entries.clear(); }
    // Appends a text, given as is or as its compact bytes
    // (AppendCompactText).
    void Add(const wxString& text);
    void AddCompact(const std::string& compact);
    // Removes `count` entries from `index` on.
    void RemoveAt(size_t index, size_t count = 1);
    // Whether entry i (below size()) holds exactly the text of these
    // compact bytes.
    bool Holds(size_t i, const std::string& compact) const;

    // Bytes of text held, each shared piece counted once.
    size_t HeldBytes() const;

private:
    using Piece = std::shared_ptr<const std::string>;
    using Entry = std::vector<Piece>;
    // Appends pieces of bytes [from, to) of `compact`, cut at line ends.
    static void Cut(const std::string& compact, size_t from, size_t to, Entry& pieces);

    std::vector<Entry> m_entries;
};
