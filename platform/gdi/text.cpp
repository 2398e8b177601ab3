// Text in the context's font: TextOut, GetTextExtent, DrawText and
// GetTextMetrics. Text is drawn in the text colour whatever the raster
// mode; in OPAQUE mode its cells are filled with the background colour
// first.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/canvas.h"
#include "gdi/dc.h"
#include "gdi/font.h"
#include "gdi/gdi_objects.h"
#include "gdi/halftone.h"
#include "pixplat/gdi.h"

namespace pix {

namespace {

DeviceContext* find_dc(HDC h) {
    return DeviceContexts::instance().find(h);
}

SystemFont& font_of(const DeviceContext& dc) {
    const Font* f = GdiObjects::instance().get<Font>(dc.font);
    return SystemFont::of(f ? f->face : FontFace::System);
}

// One line of text to draw, with the position of the character to
// underline (the one after '&'), if any.
struct TextLine {
    std::string text;
    int underline = -1;
};

// Draws a line with its cell's top-left corner at (x, y), context
// coordinates.
void draw_line(Canvas& canvas, const DeviceContext& dc, SystemFont& font, int x, int y,
               const TextLine& line) {
    const TEXTMETRIC& tm = font.metrics();
    const int left = x + canvas.ox(), top = y + canvas.oy();
    const uint8_t ink = canvas.index_of(dc.text_colour);
    if (dc.bk_mode == OPAQUE) {
        const uint8_t paper = canvas.index_of(dc.bk_colour);
        IRect cell{left, top, left + font.text_width(line.text), top + tm.tmHeight};
        canvas.fill(cell, [&](int, int, uint8_t& px) { px = paper; });
    }
    // Grayed text keeps its ink only at the halftone's ink pixels.
    auto ink_at = [&](int px_x, int px_y, uint8_t& px) {
        if (!dc.grayed_text || halftone_ink(px_x, px_y))
            px = ink;
    };
    int pen = left;
    const int baseline = top + tm.tmAscent;
    for (size_t i = 0; i < line.text.size(); ++i) {
        const Glyph& g = font.glyph(static_cast<uint8_t>(line.text[i]));
        for (int gy = 0; gy < g.rows; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                if (g.bits[size_t(gy) * g.width + gx]) {
                    const int px_x = pen + g.left + gx, px_y = baseline - g.top + gy;
                    canvas.plot(px_x, px_y, [&](uint8_t& px) { ink_at(px_x, px_y, px); });
                }
        if (static_cast<int>(i) == line.underline)
            canvas.fill({pen, baseline + 1, pen + g.advance, baseline + 2}, ink_at);
        pen += g.advance;
    }
}

// Removes the '&' prefixes: "&&" stands for '&' itself, '&' before another
// character underlines it.
TextLine strip_prefix(std::string_view text, bool prefixes) {
    TextLine line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (prefixes && text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&')
                line.underline = static_cast<int>(line.text.size());
        }
        line.text.push_back(text[i]);
    }
    return line;
}

// Splits text into lines at line ends and, with word breaks, where a word
// would pass the width.
std::vector<std::string_view> split_lines(std::string_view text, SystemFont& font, bool word_break,
                                          int width) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view para =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!para.empty() && para.back() == '\r')
            para.remove_suffix(1);
        if (!word_break) {
            lines.push_back(para);
        } else {
            // Greedy: as many words as fit; a word wider than the line stands
            // alone.
            while (true) {
                size_t fit = para.size();
                if (font.text_width(para) > width) {
                    fit = 0;
                    for (size_t sp = para.find(' '); sp != std::string_view::npos;
                         sp = para.find(' ', sp + 1)) {
                        if (font.text_width(para.substr(0, sp)) > width)
                            break;
                        fit = sp;
                    }
                    if (fit == 0)
                        fit = std::min(para.find(' '), para.size());
                }
                lines.push_back(para.substr(0, fit));
                size_t next = para.find_first_not_of(' ', fit);
                if (next == std::string_view::npos)
                    break;
                para.remove_prefix(next);
            }
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The text of a call: count characters, or fewer when a terminator comes
// first; count -1 up to the terminator.
std::string_view text_of(LPCSTR text, int count) {
    if (text == nullptr)
        return {};
    if (count < 0)
        return std::string_view(text);
    return std::string_view(text, strnlen(text, size_t(count)));
}

} // namespace

} // namespace pix

PIXAPI BOOL TextOut(HDC h, int x, int y, LPCSTR text, int count) {
    pix::DeviceContext* dc = pix::find_dc(h);
    if (dc == nullptr || text == nullptr || count < 0)
        return FALSE;
    pix::SystemFont& font = pix::font_of(*dc);
    pix::Canvas canvas(*dc);
    if (!canvas.valid())
        return FALSE;
    pix::TextLine line{std::string(pix::text_of(text, count)), -1};
    pix::draw_line(canvas, *dc, font, x, y, line);
    return TRUE;
}

PIXAPI DWORD GetTextExtent(HDC h, LPCSTR text, int count) {
    pix::DeviceContext* dc = pix::find_dc(h);
    if (dc == nullptr || text == nullptr || count < 0)
        return 0;
    pix::SystemFont& font = pix::font_of(*dc);
    int width = font.text_width(pix::text_of(text, count));
    return static_cast<DWORD>(MAKELONG(std::min(width, 0xFFFF), font.metrics().tmHeight));
}

// count -1: the text up to its terminator. The text is clipped to the
// rectangle.
PIXAPI int DrawText(HDC h, LPCSTR text, int count, RECT* rect, UINT format) {
    pix::DeviceContext* dc = pix::find_dc(h);
    if (dc == nullptr || text == nullptr || rect == nullptr)
        return 0;
    pix::SystemFont& font = pix::font_of(*dc);
    const int line_height = font.metrics().tmHeight;
    const bool prefixes = !(format & DT_NOPREFIX);
    std::string_view all = pix::text_of(text, count);

    std::vector<pix::TextLine> lines;
    if (format & DT_SINGLELINE) {
        std::string flat;
        for (char c : all)
            if (c != '\r' && c != '\n')
                flat.push_back(c);
        lines.push_back(pix::strip_prefix(flat, prefixes));
    } else {
        for (std::string_view l :
             pix::split_lines(all, font, (format & DT_WORDBREAK) != 0, rect->right - rect->left))
            lines.push_back(pix::strip_prefix(l, prefixes));
    }

    int y = rect->top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - line_height) / 2;

    pix::Canvas canvas(*dc);
    if (!canvas.valid())
        return 0;
    canvas.restrict(pix::IRect{rect->left, rect->top, rect->right, rect->bottom}.offset(
        canvas.ox(), canvas.oy()));
    for (const pix::TextLine& line : lines) {
        int width = font.text_width(line.text);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        pix::draw_line(canvas, *dc, font, x, y, line);
        y += line_height;
    }
    return line_height * static_cast<int>(lines.size());
}

PIXAPI BOOL GetTextMetrics(HDC h, TEXTMETRIC* metrics) {
    pix::DeviceContext* dc = pix::find_dc(h);
    if (dc == nullptr || metrics == nullptr)
        return FALSE;
    *metrics = pix::font_of(*dc).metrics();
    return TRUE;
}
