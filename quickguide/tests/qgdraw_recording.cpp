/*
 * Implements the drawing callbacks by recording each call into a Recorder instead of painting, so
 * tests can check what a renderer drew. A Recorder adds itself to a static set when constructed
 * and removes itself when destroyed. Every callback maps its graphics handle back to a Recorder
 * through that set and fails the test for any handle not in it. qgGetGraphicsContext allocates a
 * Recorder that qgFreeGraphicsContext deletes, and text is measured with width and height rather
 * than a real font.
 */
#include "qgdraw_recording.h"

#include <gtest/gtest.h>
#include <wx/window.h>

#include <set>

namespace qgrec {

int systemDpi = 96;
std::vector<Font> fontsMade;
int refreshes = 0;

namespace {

// Graphics handles that are alive; anything else reaching a callback is a
// fault of the code under test (or a paint DC of a window that was shown).
std::set<const Recorder*>& live()
{
    // A function-local static is built on first use, so the set already exists when the first
    // Recorder is constructed, whenever that happens.
    static std::set<const Recorder*> recorders;
    return recorders;
}

Recorder* recorder(QG_GRAPHICS* graphics)
{
    Recorder* r = reinterpret_cast<Recorder*>(graphics);
    // Membership is checked before the pointer is used, so a freed or foreign handle is reported
    // instead of dereferenced; callers skip recording when nullptr comes back.
    if (!live().count(r)) {
        ADD_FAILURE() << "a drawing callback got an unknown graphics handle";
        return nullptr;
    }
    return r;
}

const Font& fontOf(QG_FONT* font)
{
    static const Font none;
    // After a null font the shared default Font is used: it has an empty name and 0 points, so
    // text still measures GLYPH_WIDTH per character and 2 pixels high.
    if (!font) {
        ADD_FAILURE() << "a drawing callback got no font";
        return none;
    }
    return *reinterpret_cast<Font*>(font);
}

} // namespace

Recorder::Recorder() { live().insert(this); }
Recorder::~Recorder() { live().erase(this); }

std::vector<Call> Recorder::of(Kind kind) const
{
    std::vector<Call> r;
    for (const Call& c : calls) {
        if (c.kind == kind)
            r.push_back(c);
    }
    return r;
}

std::vector<Call> Recorder::texts() const { return of(TEXT); }

Call Recorder::text(const std::string& s) const
{
    for (const Call& c : calls) {
        if (c.kind == TEXT && c.text == s)
            return c;
    }
    ADD_FAILURE() << "no text \"" << s << "\" was drawn";
    // Returning an empty TEXT call lets the test keep reading fields after the failure without
    // crashing.
    return Call(TEXT);
}

int width(const std::string& utf8, const Font& font)
{
    int chars = 0;
    for (unsigned char c : utf8)
        chars += (c & 0xC0) != 0x80;
    return chars * GLYPH_WIDTH * (font.name == "Wide" ? 2 : 1);
}

int height(const Font& font) { return font.points + 2; }

} // namespace qgrec

using namespace qgrec;

void qgGetViewportSize(QG_WINDOW* window, int* w, int* h)
{
    const wxSize size = reinterpret_cast<wxWindow*>(window)->GetClientSize();
    if (w)
        *w = size.x;
    if (h)
        *h = size.y;
}

void qgRefreshViewport(QG_WINDOW*, bool) { ++refreshes; }

int qgGetSystemDPI(QG_WINDOW*) { return systemDpi; }

// The caller owns the new Recorder and hands it back through qgFreeGraphicsContext.
QG_GRAPHICS* qgGetGraphicsContext(QG_WINDOW*) { return (new Recorder)->graphics(); }

void qgFreeGraphicsContext(QG_WINDOW*, QG_GRAPHICS* graphics)
{
    // For an unknown handle recorder returns nullptr, and deleting nullptr does nothing.
    delete recorder(graphics);
}

void qgDrawText(QG_GRAPHICS* graphics, int x, int y, const char* text, QG_FONT* font,
                uint32_t colour)
{
    if (Recorder* r = recorder(graphics)) {
        Call c(TEXT);
        c.x1 = x;
        c.y1 = y;
        c.text = text;
        c.font = fontOf(font);
        c.x2 = width(text, c.font);
        c.y2 = height(c.font);
        c.colour = colour;
        r->calls.push_back(c);
    }
}

void qgTextExtent(QG_GRAPHICS* graphics, const char* text, QG_FONT* font, int* w, int* h)
{
    // Called only so that an unknown handle fails the test; the measurement itself does not use
    // the recorder.
    recorder(graphics);
    if (w)
        *w = width(text, fontOf(font));
    if (h)
        *h = height(fontOf(font));
}

QG_FONT* qgCreateFont(const char* name, float size, bool mono, bool bold, bool italic,
                      bool underline, int dpi)
{
    Font* f = new Font;
    f->name = name;
    f->size = size;
    // Truncated, not rounded: a size of 13.9 gives 13 points and a line height of 15.
    f->points = int(size);
    f->mono = mono;
    f->bold = bold;
    f->italic = italic;
    f->underline = underline;
    f->dpi = dpi;
    fontsMade.push_back(*f);
    return reinterpret_cast<QG_FONT*>(f);
}

void qgDeleteFont(QG_FONT* font) { delete reinterpret_cast<Font*>(font); }

bool qgDrawImage(QG_GRAPHICS* graphics, int x, int y, const unsigned char*, int w, int h,
                 int channels, uint32_t background)
{
    if (Recorder* r = recorder(graphics)) {
        Call c(IMAGE);
        c.x1 = x;
        c.y1 = y;
        c.x2 = w;
        c.y2 = h;
        c.channels = channels;
        c.background = background;
        r->calls.push_back(c);
    }
    // Succeeds for any handle and any size; the pixel data is never read.
    return true;
}

void qgDrawLine(QG_GRAPHICS* graphics, int x1, int y1, int x2, int y2, uint32_t colour,
                int thickness)
{
    if (Recorder* r = recorder(graphics)) {
        Call c(LINE);
        c.x1 = x1;
        c.y1 = y1;
        c.x2 = x2;
        c.y2 = y2;
        c.colour = colour;
        c.thickness = thickness;
        r->calls.push_back(c);
    }
}

void qgFillRect(QG_GRAPHICS* graphics, int x1, int y1, int x2, int y2, uint32_t colour)
{
    if (Recorder* r = recorder(graphics)) {
        Call c(RECT);
        c.x1 = x1;
        c.y1 = y1;
        c.x2 = x2;
        c.y2 = y2;
        c.colour = colour;
        r->calls.push_back(c);
    }
}

void qgFillCircle(QG_GRAPHICS* graphics, int x, int y, int radius, uint32_t colour)
{
    if (Recorder* r = recorder(graphics)) {
        Call c(CIRCLE);
        c.x1 = x;
        c.y1 = y;
        c.radius = radius;
        c.colour = colour;
        r->calls.push_back(c);
    }
}
