// What a drawn layer shows in a frame, for the composition of what changed:
// the rows of ComposeBuffer it draws on and a digest of everything its
// drawing reads. Two frames with the same digest draw the same pixels there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Rows top to bottom - 1 of ComposeBuffer, columns left to right - 1.
struct RowSpan {
    int top, bottom, left, right;
};
enum { EXTENT_ALL_COLUMNS = 1 << 14 };

enum { EXTENT_MOST_SPANS = 32 };

struct LayerExtent {
    uint64_t look;
    int spans;
    RowSpan span[EXTENT_MOST_SPANS];
};

inline void startExtent(LayerExtent &e)
{
    e.look = 1469598103934665603ull;
    e.spans = 0;
}

// Mixes the bytes into the digest.
inline void addLook(LayerExtent &e, const void *data, size_t n)
{
    const unsigned char *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < n; i++)
        e.look = (e.look ^ p[i]) * 1099511628211ull;
}

inline void addLook(LayerExtent &e, int value)
{
    addLook(e, &value, sizeof value);
}

// A rectangle the layer draws on; with every span taken the last one grows
// to hold it.
inline void addRect(LayerExtent &e, int left, int top, int width, int height)
{
    if (height <= 0 || width <= 0)
        return;
    const int bottom = top + height, right = left + width;
    if (e.spans < EXTENT_MOST_SPANS) {
        e.span[e.spans++] = RowSpan{top, bottom, left, right};
        return;
    }
    RowSpan &last = e.span[EXTENT_MOST_SPANS - 1];
    if (top < last.top)
        last.top = top;
    if (bottom > last.bottom)
        last.bottom = bottom;
    if (left < last.left)
        last.left = left;
    if (right > last.right)
        last.right = right;
}

// height whole rows from top.
inline void addRows(LayerExtent &e, int top, int height)
{
    addRect(e, -EXTENT_ALL_COLUMNS, top, 2 * EXTENT_ALL_COLUMNS, height);
}
