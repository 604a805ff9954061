// The drawing callbacks: the whole contract between the help viewer's layout
// code and the platform. The page renderer and the help view draw, measure
// and make fonts only through these thirteen functions, so a test can link a
// recording stand-in with fixed metrics in place of qgdraw_wx.cpp.
//
// Windows, graphics handles and fonts cross the contract as opaque pointers.
// Colours are 24-bit values with red in the low byte, green in the middle
// byte and blue in the high byte. Text is UTF-8. Pixels are rows from the
// top, 3 bytes (red, green, blue) or 4 bytes (plus alpha) each.
#ifndef QGDRAW_H
#define QGDRAW_H

#include <stdint.h>

struct QG_WINDOW;     // the help view
struct QG_GRAPHICS;   // a device context of the view (client or paint)
struct QG_FONT;

void qgGetViewportSize(QG_WINDOW* window, int* width, int* height);
// Marks the whole window for repainting; with update set it is repainted now.
void qgRefreshViewport(QG_WINDOW* window, bool update);
int qgGetSystemDPI(QG_WINDOW* window);
// A new client device context of the window; free it with qgFreeGraphicsContext.
QG_GRAPHICS* qgGetGraphicsContext(QG_WINDOW* window);
void qgFreeGraphicsContext(QG_WINDOW* window, QG_GRAPHICS* graphics);
// Draws the text with its top-left corner at (x, y) on the unpainted background.
void qgDrawText(QG_GRAPHICS* graphics, int x, int y, const char* text, QG_FONT* font,
                uint32_t colour);
void qgTextExtent(QG_GRAPHICS* graphics, const char* text, QG_FONT* font, int* width,
                  int* height);
// The size is truncated to whole points. A face that is not installed falls
// back to an installed one of the same kind (proportional or monospaced).
QG_FONT* qgCreateFont(const char* name, float size, bool mono, bool bold, bool italic,
                      bool underline, int dpi);
void qgDeleteFont(QG_FONT* font);
// Draws the pixels with their top-left corner at (x, y), blended by alpha;
// false when no bitmap could be made.
bool qgDrawImage(QG_GRAPHICS* graphics, int x, int y, const unsigned char* pixels, int width,
                 int height, int channels, uint32_t background);
// A thick horizontal line lies below y1, a thick vertical one right of x1.
void qgDrawLine(QG_GRAPHICS* graphics, int x1, int y1, int x2, int y2, uint32_t colour,
                int thickness);
void qgFillRect(QG_GRAPHICS* graphics, int x1, int y1, int x2, int y2, uint32_t colour);
void qgFillCircle(QG_GRAPHICS* graphics, int x, int y, int radius, uint32_t colour);

// The engine's decode flags for images handed to qgDrawImage: bitmaps on
// Windows take premultiplied alpha, GTK's take straight alpha (a pixel test
// in the callback tests holds this).
#ifdef _WIN32
enum { QG_IMAGE_DECODE_FLAGS = 4 /* QGI_PREMULTIPLY */ };
#else
enum { QG_IMAGE_DECODE_FLAGS = 0 };
#endif

// A colour from its red, green and blue parts.
constexpr uint32_t qgRGB(unsigned red, unsigned green, unsigned blue)
{
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

#endif
