/*
 * Stores each snapshot as a list of shared byte pieces. AddCompact reuses the leading and trailing
 * pieces of the previous snapshot that the new bytes repeat, and lets Cut split only the changed
 * middle at line ends. Reading decodes the pieces in order, Holds compares them in place, and
 * HeldBytes counts each distinct piece once.
 */
#include "SnapshotList.h"

#include "Utf8Text.h"

#include <cstring>
#include <unordered_set>

namespace {

bool SameBytes(const std::string& compact, size_t at, const std::string& piece)
{
    // The bound test keeps a piece that would run past the end of the bytes from matching.
    return at + piece.size() <= compact.size() && std::memcmp(compact.data() + at, piece.data(), piece.size()) == 0;
}

} // namespace

wxString SnapshotList::operator[](size_t i) const
{
    // Pieces end at line ends, so each holds whole characters.
    size_t bytes = 0;
    for (const Piece& piece : m_entries[i])
        bytes += piece->size();
    wxString text;
    text.reserve(bytes);
    for (const Piece& piece : m_entries[i])
        AppendDecodedText(text, piece->data(), piece->size());
    return text;
}

wxArrayString SnapshotList::Texts() const
{
    wxArrayString texts;
    for (size_t i = 0; i < size(); ++i)
        texts.push_back((*this)[i]);
    return texts;
}

void SnapshotList::Add(const wxString& text)
{
    std::string compact;
    AppendCompactText(compact, text.wc_str(), text.length());
    AddCompact(compact);
}

void SnapshotList::AddCompact(const std::string& compact)
{
    Entry entry;
    if (m_entries.empty()) {
        Cut(compact, 0, compact.size(), entry);
        m_entries.push_back(std::move(entry));
        return;
    }
    // The pieces of the last entry that the new text holds unchanged at
    // its start and at its end are shared; what lies between is cut anew.
    const Entry& last = m_entries.back();
    size_t first = 0, start = 0;
    // For last pieces A, B, C and new bytes A X C, this stops at B, with first 1 and start at A's
    // size.
    while (first < last.size() && SameBytes(compact, start, *last[first]))
        start += last[first++]->size();
    size_t end = compact.size(), tail = last.size();
    // Tail stays above first, and each suffix piece must fit in what the prefix left, so no byte
    // is matched from both ends. An unchanged text takes every piece as prefix and cuts nothing.
    while (tail > first && last[tail - 1]->size() <= end - start
           && SameBytes(compact, end - last[tail - 1]->size(), *last[tail - 1]))
        end -= last[--tail]->size();
    // The new entry is the prefix pieces, then the freshly cut middle, then the suffix pieces:
    // here A, the pieces of X, then C.
    entry.assign(last.begin(), last.begin() + long(first));
    Cut(compact, start, end, entry);
    entry.insert(entry.end(), last.begin() + long(tail), last.end());
    m_entries.push_back(std::move(entry));
}

void SnapshotList::Cut(const std::string& compact, size_t from, size_t to, Entry& pieces)
{
    while (from < to) {
        size_t cut = to;
        if (to - from > PIECE_BYTES) {
            // After the last line end within the piece's bytes, else after
            // the first line end beyond them.
            const size_t lf = compact.rfind('\n', from + PIECE_BYTES - 1);
            // Rfind may return a line end before from, which the test rejects. With line ends at
            // 100 and 5000 in 10000 bytes, the first piece ends at 101. The next piece finds only
            // 100 below 4197, so it runs to 5001.
            if (lf != std::string::npos && lf >= from) {
                cut = lf + 1;
            } else {
                const size_t next = compact.find('\n', from + PIECE_BYTES);
                cut = next == std::string::npos || next >= to ? to : next + 1;
            }
        }
        // Each piece is non-empty, since cut always lies beyond from.
        pieces.push_back(std::make_shared<const std::string>(compact, from, cut - from));
        from = cut;
    }
}

void SnapshotList::RemoveAt(size_t index, size_t count)
{
    // Index + count must not pass size().
    m_entries.erase(m_entries.begin() + long(index), m_entries.begin() + long(index + count));
}

bool SnapshotList::Holds(size_t i, const std::string& compact) const
{
    size_t at = 0;
    for (const Piece& piece : m_entries[i]) {
        if (!SameBytes(compact, at, *piece))
            return false;
        at += piece->size();
    }
    // Matching every piece is not enough: the compact bytes must also end where the last piece
    // does.
    return at == compact.size();
}

size_t SnapshotList::HeldBytes() const
{
    // Pieces are told apart by address, so equal bytes held in two separate pieces count twice.
    std::unordered_set<const std::string*> counted;
    size_t bytes = 0;
    for (const Entry& entry : m_entries)
        for (const Piece& piece : entry)
            if (counted.insert(piece.get()).second)
                bytes += piece->size();
    return bytes;
}
