// A stand-in for the drawing callbacks that records every call and measures
// text with fixed metrics, so that layout tests can check positions exactly:
// every character is GLYPH_WIDTH pixels wide (twice that in the face "Wide")
// and a line of text is the font's point size plus 2 pixels high (12 at the
// base size 10).
#ifndef QGDRAW_RECORDING_H
#define QGDRAW_RECORDING_H

#include <qgdraw.h>

#include <string>
#include <vector>

namespace qgrec {

const int GLYPH_WIDTH = 6;

struct Font {
    std::string name;
    float size = 0;
    int points = 0;
    bool mono = false, bold = false, italic = false, underline = false;
    int dpi = 0;
};

enum Kind { TEXT, LINE, RECT, CIRCLE, IMAGE };

struct Call {
    explicit Call(Kind k) : kind(k) {}
    Kind kind;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // TEXT: x1, y1 and the extent in x2, y2
    std::string text;
    Font font;                             // TEXT: a copy of the font used
    uint32_t colour = 0;
    int thickness = 0;                     // LINE
    int radius = 0;                        // CIRCLE
    int channels = 0;                      // IMAGE: x2, y2 hold width and height
    uint32_t background = 0;               // IMAGE
};

// A graphics handle: pass graphics() to the renderer.
class Recorder {
public:
    Recorder();
    ~Recorder();
    QG_GRAPHICS* graphics() { return reinterpret_cast<QG_GRAPHICS*>(this); }
    std::vector<Call> calls;

    std::vector<Call> texts() const;
    // The first text call drawing exactly this text; fails the test if none.
    Call text(const std::string& s) const;
    std::vector<Call> of(Kind kind) const;
};

// Width and height of a text in a font under the fixed metrics.
int width(const std::string& utf8, const Font& font);
int height(const Font& font);

// The DPI that qgGetSystemDPI reports (96 unless a test changes it).
extern int systemDpi;
// Every font made so far, in order (kept after they are deleted).
extern std::vector<Font> fontsMade;
// Number of qgRefreshViewport calls so far.
extern int refreshes;

} // namespace qgrec

#endif
