// Design text: the text form of a block tree, one block line per block.
//
//   block line:  id TAB x ' ' y TAB children { TAB value }  LF
//   audio lines: "-1" TAB playlist-flag LF, then "-2" TAB path LF per track
//   model line:  '[' model ']' LF  (only in text read back from script files)
//
// Values are written bare when numeric or a reserved name, else between
// double quotes. A TAB, CR or LF inside a value cannot be represented and
// is written as a blank.
#pragma once

#include "Block.h"
#include "ToolInfo.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Blocks nested deeper than this are not read back (with their subtrees);
// the worksheet refuses drops that would nest deeper, so that whatever it
// saves can be read again.
enum { DESIGN_MAX_NESTING = 100 };

// Positions read back are held within -DESIGN_MAX_POSITION ..
// DESIGN_MAX_POSITION: far beyond any real design, yet small enough that
// the worksheet's layout and scroll arithmetic (and the drawing surface)
// never leave their number ranges.
enum { DESIGN_MAX_POSITION = 1000000 };

// How the block lines of a design text nest, judged by their child counts
// alone (as the reader walks them, audio lines and the model line left
// aside): the deepest level (1 for top-level blocks only, 0 without block
// lines) and how many block lines lie deeper than DESIGN_MAX_NESTING, which
// the reader leaves out.
struct DesignNesting {
    int64_t deepest = 0;
    size_t tooDeep = 0;
};
DesignNesting MeasureNesting(const wxString& text);

// The block line of `block` (which must have a tool) and the lines of all
// its descendants.
wxString Serialize(const Block* block);

// Reads the block line at the start of `text` and the lines of its
// children, looking tools up in the list after `tools`. Returns the new
// block (caller owns it) or null, and adds to `consumed` the number of
// characters read, line ends included. A line that gives no block (no TAB,
// unknown tool id) is consumed with its whole subtree. Never consumes
// nothing from a non-empty text.
Block* UnSerialize(const wxString& text, size_t& consumed, const ToolInfo* tools);

// The whole design text of a worksheet: every top-level block after
// `root`, then, when `withAudio` and there are tracks, the audio lines.
wxString SerializeAll(const Block& root, bool withAudio,
                      const wxArrayString& audio_tracks, bool create_playlist);

// The text without its model line; the model goes to `model` when the text
// has one (otherwise `model` is left as it was).
wxString SplitTargetLine(const wxString& text, wxString* model = nullptr);

// Writes the block lines of the worksheet under `root` (what SerializeAll
// writes without audio) into `out`, in place of what it held: a buffer kept
// between calls reuses its memory.
void WriteBlockLines(const Block& root, wxString& out);
// The same text as compact bytes (AppendCompactText, Utf8Text.h), the form
// in which the undo list keeps it.
void WriteBlockLines(const Block& root, std::string& compact);

// Reads design texts of block lines alone (no audio or model line), such as
// undo steps, into a worksheet, as UnSerializeAll without audio would, but
// keeps the blocks that a text still holds: the lines that the worksheet's
// own text shares with the new text at its start and at its end keep their
// blocks (a nested block's position aside, which the layout sets), with
// their faces, set as reading their lines anew would set them. It keeps its
// working memory from one reading to the next.
class KeepingReader {
public:
    // Blocks of the worksheet not kept are unlinked (their child chains
    // empty) and added to `dropped`, for the caller to delete. False, with
    // nothing changed, for a text that the full reading must take (other
    // lines than block lines of known tools, or a subtree cut short).
    bool Read(const wxString& text, Block& root, const ToolInfo& tools, std::vector<Block*>& dropped);

    // A block line: where it starts and ends (its LF left out), and its
    // first two TABs, which end the tool id and the position.
    struct LineSpan {
        size_t start, end, tab1, tab2;
    };

private:
    wxString m_current;                            // the worksheet's own text
    std::vector<std::pair<Block*, int>> m_shown;   // its lines' blocks and levels
    std::vector<LineSpan> m_oldLines, m_newLines;
    std::vector<int> m_counts, m_depths, m_owed;   // of the new lines
    std::vector<Block*> m_kept;                    // per new line, its kept block
    std::vector<char> m_keeps;                     // per old line, whether kept
};

// The blocks that reading a design text leaves out, each counted once. A
// block left out takes its whole subtree with it. Blocks below level
// DESIGN_MAX_NESTING count as too deep, whatever their tools, with the
// blocks inside them. Above that level, a block whose tool the tool list
// lacks or whose line is too damaged to be a block counts as lacking its
// tool, and the blocks of its subtree as inside such a block (whatever
// their own tools). Lines without a TAB are no blocks and are not counted.
struct DesignLeftOut {
    size_t tooDeep = 0;
    size_t missingTool = 0;
    size_t insideMissingTool = 0;
};

// Empties the worksheet (DeleteChain on `root`) and rebuilds it from the
// design text: top-level blocks appended to the root chain; with
// `withAudio` the track list is cleared and refilled from the audio lines,
// and a playlist line sets `create_playlist`; without it audio lines are
// skipped. A model line goes to `model` when given, and the count of the
// blocks left out to `leftOut`.
void UnSerializeAll(const wxString& text, Block& root, const ToolInfo& tools, bool withAudio,
                    wxArrayString& audio_tracks, bool& create_playlist,
                    wxString* model = nullptr, DesignLeftOut* leftOut = nullptr);
