// The sprite sheet (object 0): every picture the game copies from, each at
// the place the game's drawing code expects it. Pictures are painted on an
// RGB canvas and reduced to the art colours of the game palette; areas the
// game flood-fills (posts, bin surroundings, ramp top piece, the figure's
// eyes, the panel-frame bands) are flat single colours inside closed
// outlines, and the tile template uses only the template indices.
#include "datagen.h"

#include <algorithm>
#include <cmath>

// Every picture is painted at its region of shell/sheet_regions.h.

namespace {

constexpr float Pi = 3.14159265f;

// Template indices of the tile pictures, in short.
enum { T_DARK = TEMPLATE_DARK, T_MID = TEMPLATE_MID, T_BRIGHT = TEMPLATE_BRIGHT, T_HIGH = TEMPLATE_HIGHLIGHT };

int idx(int r, int g, int b) { return nearestColour(r, g, b); }

// Black that is not transparent, for outlines around flood-filled areas.
int outlineBlack() { return 16; }

// ---------------------------------------------------------------- tiles ---

struct V3 {
    float x, y, z;
};

V3 rotX(V3 v, float a) { return {v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)}; }
V3 rotZ(V3 v, float a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z}; }
V3 rotY(V3 v, float a) { return {v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a)}; }

// Paints one convex face of a tile in template indices: a fill shade chosen
// by its lighting and a two-pixel bevel, bright on the edges that face the
// light and dark on the others.
void templateFace(BITMAP *bmp, int ox, int oy, const float (*p)[2], float light) {
    int fill = light > 0.62f ? T_BRIGHT : (light > 0.25f ? T_MID : T_DARK);
    int brightEdge = fill == T_BRIGHT ? T_HIGH : T_BRIGHT;
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 4; i++) {
        minX = std::min(minX, p[i][0]);
        maxX = std::max(maxX, p[i][0]);
        minY = std::min(minY, p[i][1]);
        maxY = std::max(maxY, p[i][1]);
    }
    float area = 0;
    for (int i = 0; i < 4; i++) area += p[i][0] * p[(i + 1) % 4][1] - p[(i + 1) % 4][0] * p[i][1];
    float sign = area > 0 ? 1.0f : -1.0f;
    for (int y = (int)std::floor(minY); y <= (int)std::ceil(maxY); y++)
        for (int x = (int)std::floor(minX); x <= (int)std::ceil(maxX); x++) {
            float cx = x + 0.5f, cy = y + 0.5f;
            float nearest = 1e9;
            int edgeCol = fill;
            bool inside = true;
            for (int i = 0; i < 4 && inside; i++) {
                float ax = p[i][0], ay = p[i][1], bx = p[(i + 1) % 4][0], by = p[(i + 1) % 4][1];
                float ex = bx - ax, ey = by - ay, len = std::sqrt(ex * ex + ey * ey);
                if (len < 1e-3f) continue;
                float d = sign * ((cx - ax) * ey - (cy - ay) * ex) / len;  // > 0 inside
                d = -d;
                if (d < 0) inside = false;
                if (d < nearest) {
                    nearest = d;
                    // Outward normal of this edge; light comes from the top left.
                    float nx = -sign * ey / len, ny = sign * ex / len;
                    edgeCol = (-nx - ny) > 0.2f ? brightEdge : T_DARK;
                }
            }
            if (!inside) continue;
            int c = nearest < 1.6f ? edgeCol : fill;
            if (nearest < 0.8f) c = (edgeCol == T_DARK) ? T_DARK : c;
            putpixel(bmp, ox + x, oy + y, c);
        }
}

// The brick of the tumbling tile: half its width, height and depth.
constexpr float BrickHalfW = 29, BrickHalfH = 12.5f, BrickHalfD = 11;

// Its eight corners in the frame turned by `angle` (corner i lies at +x for
// i & 1, +y for i & 2, +z for i & 4; 0-3 make the face towards the viewer).
void tumbleCorners(float angle, V3 corners[8]) {
    const float tilt = 0.6f, yaw = -0.18f;
    for (int i = 0; i < 8; i++) {
        V3 v{i & 1 ? BrickHalfW : -BrickHalfW, i & 2 ? BrickHalfH : -BrickHalfH, i & 4 ? BrickHalfD : -BrickHalfD};
        corners[i] = rotX(rotY(rotX(rotZ(v, angle), 0.5f * std::sin(2 * angle)), yaw), tilt);
    }
}

// The angle of tumble frame f (0-6).
float tumbleAngle(int f) { return -f * Pi / 7.0f; }

// One frame of the tumbling tile: a brick turned end over end by `angle`
// (and rolled a little with it), seen slightly from above and the right.
void tumblingFrame(BITMAP *bmp, int ox, int oy, float angle) {
    V3 corners[8];
    tumbleCorners(angle, corners);
    static const int Faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    const V3 lightDir{-0.45f, -0.75f, -0.5f};
    struct Drawn {
        float depth, light;
        float p[4][2];
    } faces[6];
    int n = 0;
    for (auto &f : Faces) {
        V3 a = corners[f[0]], b = corners[f[1]], c = corners[f[3]];
        V3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        V3 nrm{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        float len = std::sqrt(nrm.x * nrm.x + nrm.y * nrm.y + nrm.z * nrm.z);
        nrm = {nrm.x / len, nrm.y / len, nrm.z / len};
        // Make the normal point away from the brick's centre.
        V3 mid{(a.x + corners[f[2]].x) / 2, (a.y + corners[f[2]].y) / 2, (a.z + corners[f[2]].z) / 2};
        if (nrm.x * mid.x + nrm.y * mid.y + nrm.z * mid.z < 0) nrm = {-nrm.x, -nrm.y, -nrm.z};
        if (nrm.z >= -0.02f) continue;  // facing away from the viewer (viewer looks along +z)
        Drawn &d = faces[n++];
        d.light = std::max(0.0f, nrm.x * lightDir.x + nrm.y * lightDir.y + nrm.z * lightDir.z);
        d.depth = mid.z;
        for (int i = 0; i < 4; i++) {
            d.p[i][0] = 35 + corners[f[i]].x;
            d.p[i][1] = 35 + corners[f[i]].y;
        }
    }
    // Farthest face first (at most three faces are visible).
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0 && faces[j].depth > faces[j - 1].depth; j--) std::swap(faces[j], faces[j - 1]);
    for (int i = 0; i < n; i++) templateFace(bmp, ox, oy, faces[i].p, faces[i].light);
}

// The tile lying in the bin, 70 x 36 (BinTileHeight): top face rows 0-13,
// front face 14-35, solid from x 3 to 66 so that neighbours in the bin meet.
constexpr int BinTileLeft = 3, BinTileRight = 66, BinTileTopRows = 14;

void binTile(BITMAP *bmp, int ox, int oy, bool marked) {
    const int x0 = BinTileLeft, x1 = BinTileRight;
    for (int y = 0; y < 36; y++)
        for (int x = x0; x <= x1; x++) {
            int c;
            bool top = y < BinTileTopRows;
            int fromLeft = x - x0, fromRight = x1 - x, fromTop = top ? y : y - BinTileTopRows;
            int fromBottom = top ? BinTileTopRows - 1 - y : BinTileHeight - 1 - y;
            int edge = std::min(std::min(fromLeft, fromRight), std::min(fromTop, fromBottom));
            if (top) {
                c = T_BRIGHT;
                if (edge <= 1) c = (fromTop <= 1 || fromLeft <= 1) ? T_HIGH : T_MID;
            } else {
                c = T_MID;
                if (edge <= 1) c = (fromTop <= 1 || fromLeft <= 1) ? T_BRIGHT : T_DARK;
                // A recessed panel on the front face.
                int ix = x - (x0 + 9), iy = y - 19;
                if (ix >= 0 && ix <= 45 && iy >= 0 && iy <= 11) {
                    c = T_MID;
                    if (ix == 0 || iy == 0) c = T_DARK;
                    if (ix == 45 || iy == 11) c = T_BRIGHT;
                }
            }
            if (fromBottom == 0 && !top) c = T_DARK;
            if (marked) {
                // Marked for removal: white-hot with a dark crack across it.
                if (c == T_MID) c = T_BRIGHT;
                else if (c == T_BRIGHT) c = T_HIGH;
                int cx = x - 35, cy = y - 20;
                int crack = std::abs(cx / 2 + ((cx / 3) % 2) * 2 - cy);
                if (crack == 0 || (crack == 1 && (x & 1))) c = T_DARK;
                if (((x * 7 + y * 13) % 23) == 0) c = T_HIGH;
            }
            putpixel(bmp, ox + x, oy + y, c);
        }
    // A glint on the top face.
    for (int i = 0; i < 6; i++) putpixel(bmp, ox + x0 + 4 + i, oy + 3, T_HIGH);
    putpixel(bmp, ox + x0 + 4, oy + 4, T_HIGH);
}

void drawTileTemplate(BITMAP *s) {
    for (int f = 0; f < 7; f++) tumblingFrame(s, 0, TileTemplateFirstRow + TileFrameSize * f, tumbleAngle(f));
    binTile(s, 0, BinTileSheetRow, false);   // flat frame (560) holds the bin tile 30 rows down
    binTile(s, 0, MarkedBinTileSheetRow, true);   // marked for removal
}

// -------------------------------------------------------------- symbols ---

// The tile symbols: bold shapes that differ in outline, and none of them the
// turn of another (a tile turns through half a circle as it tumbles), each
// an area of the square [-1, 1] x [-1, 1] with y pointing down.
bool inPolygon(float u, float v, const float (*p)[2], int n) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if ((p[i][1] > v) != (p[j][1] > v) && u < (p[j][0] - p[i][0]) * (v - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
            in = !in;
    return in;
}
bool inCircle(float u, float v, float cx, float cy, float r) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; }

bool disc(float u, float v) { return inCircle(u, v, 0, 0, 1); }
bool triangle(float u, float v) {
    static const float P[3][2] = {{0, -1}, {1, 0.8f}, {-1, 0.8f}};
    return inPolygon(u, v, P, 3);
}
bool square(float u, float v) { return std::fabs(u) <= 0.8f && std::fabs(v) <= 0.8f; }
bool star(float u, float v) {
    float P[10][2];
    for (int i = 0; i < 10; i++) {
        float a = -Pi / 2 + i * Pi / 5, r = i % 2 ? 0.55f : 1.18f;
        P[i][0] = r * std::cos(a);
        P[i][1] = r * std::sin(a) + 0.08f;
    }
    return inPolygon(u, v, P, 10);
}
bool ring(float u, float v) { return inCircle(u, v, 0, 0, 1) && !inCircle(u, v, 0, 0, 0.5f); }
bool plus(float u, float v) {
    return (std::fabs(u) <= 0.34f && std::fabs(v) <= 1) || (std::fabs(v) <= 0.34f && std::fabs(u) <= 1);
}
bool heart(float u, float v) {
    static const float P[3][2] = {{-0.98f, -0.2f}, {0.98f, -0.2f}, {0, 1}};
    return inCircle(u, v, -0.5f, -0.42f, 0.52f) || inCircle(u, v, 0.5f, -0.42f, 0.52f) || inPolygon(u, v, P, 3);
}
bool crescent(float u, float v) { return inCircle(u, v, 0, 0, 1) && !inCircle(u, v, 0.5f, -0.25f, 0.78f); }
bool hourglass(float u, float v) {
    static const float P[6][2] = {{-0.9f, -1}, {0.9f, -1}, {0.18f, 0}, {0.9f, 1}, {-0.9f, 1}, {-0.18f, 0}};
    return inPolygon(u, v, P, 6);
}
bool bars(float u, float v) { return std::fabs(v) <= 0.95f && std::fabs(std::fabs(u) - 0.52f) <= 0.27f; }
bool dots(float u, float v) {
    return inCircle(u, v, 0, -0.58f, 0.36f) || inCircle(u, v, -0.64f, 0.52f, 0.36f) || inCircle(u, v, 0.64f, 0.52f, 0.36f);
}
bool arrow(float u, float v) {
    static const float Head[3][2] = {{0, -1}, {1, 0.05f}, {-1, 0.05f}};
    return inPolygon(u, v, Head, 3) || (std::fabs(u) <= 0.36f && v >= 0 && v <= 1);
}
bool question(float u, float v) {
    // The hook: a ring's arc open at the lower left, then the stem and the dot.
    const float cx = 0, cy = -0.38f;
    bool arc = inCircle(u, v, cx, cy, 0.64f) && !inCircle(u, v, cx, cy, 0.26f) && !(u < cx && v > cy);
    bool stem = std::fabs(u) <= 0.19f && v >= -0.05f && v <= 0.42f;
    return arc || stem || inCircle(u, v, 0, 0.8f, 0.22f);
}

struct SymbolShape {
    SheetRegionId region;
    bool (*inside)(float u, float v);
};
const SymbolShape SymbolShapes[] = {
    {SHEET_SYMBOL_FIRST, disc},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 1), triangle},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 2), square},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 3), star},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 4), ring},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 5), plus},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 6), heart},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 7), crescent},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 8), hourglass},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 9), bars},
    {SheetRegionId(SHEET_SYMBOL_FIRST + 10), dots},
    {SHEET_SYMBOL_LAST, arrow},
    {SHEET_SYMBOL_JOKER, question},
};
static_assert(sizeof SymbolShapes / sizeof SymbolShapes[0] == SHEET_SYMBOL_JOKER - SHEET_SYMBOL_FIRST + 1,
              "a shape for every symbol column");

// Where a symbol lies on a frame: the centre of the face in frame pixels,
// the frame steps of one face pixel along the face's width (a) and height
// (b), and the symbol's half size in face pixels.
struct SymbolPlace {
    float cx, cy, ax, ay, bx, by, radius;
};

// The largest face of tumble frame f in sight: of the brick's three long
// faces that can face the viewer (front, top, bottom: each given by a corner
// and its neighbours along the face's width and height), the one whose
// picture covers most pixels.
SymbolPlace tumbleFace(int f) {
    struct LongFace {
        int origin, alongWidth, alongHeight;
        float halfHeight;
    };
    static const LongFace Faces[3] = {{0, 1, 2, BrickHalfH}, {4, 5, 0, BrickHalfD}, {2, 3, 6, BrickHalfD}};
    V3 c[8];
    tumbleCorners(tumbleAngle(f), c);
    SymbolPlace best = {};
    float bestArea = 0;
    for (const LongFace &face : Faces) {
        const V3 &o = c[face.origin], &w = c[face.alongWidth], &h = c[face.alongHeight];
        const float wx = w.x - o.x, wy = w.y - o.y, hx = h.x - o.x, hy = h.y - o.y;
        const float area = std::fabs(wx * hy - wy * hx);
        // The opposite corner of the face, and the brick's centre at 0: the
        // face is in sight when its outward normal points to the viewer.
        const V3 centre{(w.x + h.x) / 2, (w.y + h.y) / 2, (w.z + h.z) / 2};
        const V3 nrm{(w.y - o.y) * (h.z - o.z) - (w.z - o.z) * (h.y - o.y),
                     (w.z - o.z) * (h.x - o.x) - (w.x - o.x) * (h.z - o.z), wx * hy - wy * hx};
        const float outward = nrm.x * centre.x + nrm.y * centre.y + nrm.z * centre.z;
        const bool inSight = (outward > 0 ? nrm.z : -nrm.z) < -0.02f;
        if (!inSight || area <= bestArea)
            continue;
        bestArea = area;
        const float radius = std::min(9.5f, face.halfHeight - 2.5f);
        best = {35 + centre.x, 35 + centre.y, wx / (2 * BrickHalfW), wy / (2 * BrickHalfW), hx / (2 * face.halfHeight),
                hy / (2 * face.halfHeight), radius};
    }
    return best;
}

// The middle of the front face of the tile lying in the bin: what the bin,
// the paddle's stack and the tile above leave in sight.
constexpr SymbolPlace BinTileFace = {(BinTileLeft + BinTileRight + 1) / 2.0f, (BinTileTopRows + BinTileHeight) / 2.0f,
                                     1, 0, 0, 1, 8};

// Paints one symbol at its place on the frame whose template rows start at
// templateRow: ink where most of a pixel lies inside the shape, the rim
// around it, both only on the tile's own pixels.
void paintSymbol(BITMAP *s, const SymbolShape &shape, const SymbolPlace &p, int templateRow, int rows) {
    const SheetRegion &column = sheetRegion(shape.region);
    const SheetRegion &tile = sheetRegion(SHEET_TILE_TEMPLATE);
    const int top = column.y + templateRow - TileTemplateFirstRow;
    bool ink[TileFrameSize][TileFrameSize] = {};
    const float det = p.ax * p.by - p.ay * p.bx;
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < TileFrameSize; x++) {
            int hits = 0;
            for (int sy = 0; sy < 2; sy++)
                for (int sx = 0; sx < 2; sx++) {
                    float dx = x + 0.25f + 0.5f * sx - p.cx, dy = y + 0.25f + 0.5f * sy - p.cy;
                    float u = (dx * p.by - dy * p.bx) / det / p.radius, v = (p.ax * dy - p.ay * dx) / det / p.radius;
                    hits += shape.inside(u, v) ? 1 : 0;
                }
            ink[y][x] = hits >= 2 && getpixel(s, tile.x + x, tile.y + templateRow + y) != 0;
        }
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < TileFrameSize; x++) {
            if (getpixel(s, tile.x + x, tile.y + templateRow + y) == 0)
                continue;
            bool rim = false;
            for (int ny = y - 1; ny <= y + 1; ny++)
                for (int nx = x - 1; nx <= x + 1; nx++)
                    rim = rim || (ny >= 0 && ny < rows && nx >= 0 && nx < TileFrameSize && ink[ny][nx]);
            if (ink[y][x])
                putpixel(s, column.x + x, top + y, COLOUR_SYMBOL_INK);
            else if (rim)
                putpixel(s, column.x + x, top + y, COLOUR_SYMBOL_RIM);
        }
}

// Every symbol on every frame of the template: the seven tumble frames, the
// tile in the bin and the tile marked for removal.
void drawTileSymbols(BITMAP *s) {
    for (const SymbolShape &shape : SymbolShapes) {
        for (int f = 0; f < 7; f++)
            paintSymbol(s, shape, tumbleFace(f), TileTemplateFirstRow + TileFrameSize * f, TileFrameSize);
        paintSymbol(s, shape, BinTileFace, BinTileSheetRow, BinTileHeight);
        paintSymbol(s, shape, BinTileFace, MarkedBinTileSheetRow, BinTileHeight);
    }
}

// --------------------------------------------------------------- paddle ---

void drawPaddleFrame(BITMAP *s, int ox, int oy, int frame) {
    Canvas c = makeCanvas(102, 39);
    // Thruster flames below the hull, pulsing with the frame.
    float pulse = frame / 5.0f;
    for (int k = 0; k < 3; k++) {
        float fx = 22 + k * 29;
        float len = 4 + 3 * pulse + (k == 1 ? 1.5f : 0);
        fillEllipse(c, fx, 32 + len / 2, 5.5f, len / 2 + 1.5f, rgb(255, 120, 20, 0.9f));
        fillEllipse(c, fx, 32 + len / 3, 3, len / 3 + 1, rgb(255, 240, 150));
    }
    // Side pods.
    for (int side = 0; side < 2; side++) {
        float px = side ? 91 : 10;
        fillEllipse(c, px, 16, 10, 13, rgb(30, 40, 70));
        fillEllipse(c, px, 15, 9, 12, rgb(120, 140, 190));
        fillEllipse(c, px - 2, 11, 5, 6, rgb(200, 215, 255));
        fillEllipse(c, px - 3, 9, 2, 2.5f, rgb(255, 255, 255));
        // Pod lamp blinking through the animation.
        float glow = side ? pulse : 1 - pulse;
        fillEllipse(c, px, 22, 3, 3, mix(rgb(90, 10, 10), rgb(255, 80, 60), glow));
    }
    // Hull.
    const float hull[] = {6, 15, 96, 15, 90, 33, 12, 33};
    fillPolygon(c, hull, 4, rgb(20, 24, 40));
    const float hullIn[] = {8, 16, 94, 16, 89, 32, 13, 32};
    fillPolygon(c, hullIn, 4, rgb(90, 100, 140));
    fillGradientV(c, 10, 17, 92, 21, rgb(210, 220, 250), rgb(120, 130, 170));
    // The dark strip where the capacity lights sit.
    fillRoundRect(c, 28, 23, 74, 31, 3, rgb(10, 12, 24));
    fillRect(c, 29, 31, 73, 31, rgb(150, 160, 200));
    // Running light sweeping along the hull.
    float rx = 16 + frame * 14.0f;
    fillEllipse(c, rx, 19, 3, 1.5f, rgb(140, 255, 255, 0.8f));
    quantiseTo(c, s, ox, oy, 12);
}

// --------------------------------------------------------------- posts ----

void drawPost(BITMAP *s, int ox, int oy, bool right) {
    const int w = 40, h = 300;
    Canvas c = makeCanvas(w, h);
    fillRect(c, 0, 0, w - 1, h - 1, rgb(30, 34, 48));
    // Bevel: light on the side that faces the ramp's light, dark on the other.
    for (int x = 1; x <= 4; x++) {
        float t = x / 4.0f;
        Rgba lightCol = mix(rgb(200, 210, 235), rgb(110, 120, 150), t);
        Rgba darkCol = mix(rgb(20, 22, 30), rgb(60, 66, 86), t);
        fillRect(c, x, 1, x, h - 2, right ? darkCol : lightCol);
        fillRect(c, w - 1 - x, 1, w - 1 - x, h - 2, right ? lightCol : darkCol);
    }
    fillRect(c, 1, h - 4, w - 2, h - 2, rgb(24, 26, 36));
    quantiseTo(c, s, ox, oy, 8);
    // Outline and the flat face that the ramp drawing fills with its pattern.
    const int edge = outlineBlack(), face = idx(70, 80, 100);
    rect(s, ox, oy, ox + w - 1, oy + h - 1, edge);
    rect(s, ox + 5, oy + 2, ox + w - 6, oy + h - 6, edge);
    rectfill(s, ox + 6, oy + 3, ox + w - 7, oy + h - 7, face);
    // Rivets: islands the fill flows around.
    for (int y = 24; y < h - 20; y += 46)
        for (int x : {10, w - 11}) {
            circlefill(s, ox + x, oy + y, 2, idx(30, 34, 48));
            putpixel(s, ox + x - 1, oy + y - 1, idx(220, 225, 240));
            putpixel(s, ox + x, oy + y - 1, idx(170, 180, 200));
        }
}

// ----------------------------------------------------------- back wall ----

void drawBackWall(BITMAP *s, int ox, int oy) {
    const int w = 338, h = 136;
    Canvas c = makeCanvas(w, h);
    fillGradientV(c, 8, 4, w - 9, 118, rgb(6, 8, 22), rgb(20, 24, 54));
    // Slot guides behind the five bin columns and the rows.
    for (int col = 0; col <= 5; col++) {
        int x = 6 + col * 64 + 2;
        fillRect(c, x - 1, 4, x, 118, rgb(44, 52, 96));
        fillRect(c, x + 1, 4, x + 1, 118, rgb(4, 4, 12));
    }
    for (int row = 0; row < 5; row++) fillRect(c, 8, 16 + row * 22, w - 9, 16 + row * 22, rgb(28, 34, 70, 0.7f));
    quantiseTo(c, s, ox, oy, 10);
    const int edge = outlineBlack(), rim = idx(70, 80, 100);
    // The rim around the bin: a flat area for the pattern, enclosed by outlines.
    rect(s, ox, oy, ox + w - 1, oy + h - 1, edge);
    for (int y = 1; y < h - 1; y++)
        for (int x = 1; x < w - 1; x++)
            if (x < 7 || x > w - 8 || y < 3 || y > 119) putpixel(s, ox + x, oy + y, rim);
    rect(s, ox + 7, oy + 3, ox + w - 8, oy + 119, edge);
    hline(s, ox + 8, oy + 118, ox + w - 9, idx(90, 100, 150));
}

// --------------------------------------------------------------- plates ---

void plateBase(Canvas &c, int x0, int y0, int x1, int y1, Rgba top, Rgba bottom, int radius) {
    fillRoundRect(c, x0, y0, x1, y1, radius, rgb(8, 8, 14));
    fillRoundRect(c, x0 + 1, y0 + 1, x1 - 1, y1 - 1, radius - 1, shade(top, 1.5f));
    fillRoundRect(c, x0 + 2, y0 + 2, x1 - 1, y1 - 1, radius - 1, shade(bottom, 0.5f));
    Canvas g = makeCanvas(c.w, c.h);
    for (int y = y0 + 3; y <= y1 - 3; y++) {
        float t = float(y - y0) / float(y1 - y0);
        Rgba col = mix(top, bottom, t);
        for (int x = x0 + 3; x <= x1 - 3; x++) {
            float cx = std::clamp((float)x, (float)(x0 + radius), (float)(x1 - radius));
            float cy = std::clamp((float)y, (float)(y0 + radius), (float)(y1 - radius));
            if (std::hypot(x - cx, y - cy) <= radius - 3) plot(c, x, y, col);
        }
    }
}

void rivet(Canvas &c, float x, float y) {
    fillEllipse(c, x + 0.7f, y + 0.7f, 2.6f, 2.6f, rgb(10, 10, 16));
    fillEllipse(c, x, y, 2.2f, 2.2f, rgb(150, 150, 170));
    fillEllipse(c, x - 0.7f, y - 0.7f, 1, 1, rgb(250, 250, 255));
}

void darkWindow(Canvas &c, int x0, int y0, int x1, int y1) {
    fillRoundRect(c, x0 - 2, y0 - 2, x1 + 2, y1 + 2, 7, rgb(200, 210, 240));
    fillRoundRect(c, x0 - 2, y0 - 2, x1 + 1, y1 + 1, 7, rgb(20, 22, 34));
    fillRoundRect(c, x0, y0, x1, y1, 6, rgb(4, 6, 14));
    fillGradientV(c, x0 + 4, y0 + 1, x1 - 4, y0 + 3, rgb(40, 50, 90, 0.6f), rgb(4, 6, 14, 0));
}

// Face slots used for painted text on the sheet (fonts use 0-3 and 7).
enum { FaceTitle = 4, FaceCaption = 5, FaceSmall = 6 };

std::vector<int> gradient(Rgba a, Rgba b, Rgba c, int n) {
    std::vector<int> g;
    for (int i = 0; i < n; i++) {
        float t = float(i) / (n - 1);
        Rgba col = t < 0.5f ? mix(a, b, t * 2) : mix(b, c, (t - 0.5f) * 2);
        g.push_back(idx((int)col.r, (int)col.g, (int)col.b));
    }
    return g;
}

void drawHeadingPlate(BITMAP *s, int ox, int oy) {
    Canvas c = makeCanvas(280, 120);
    plateBase(c, 0, 4, 279, 115, rgb(60, 70, 130), rgb(18, 20, 50), 16);
    // A row of small coloured tiles along the bottom of the plate.
    static const Rgba TileRow[7] = {{255, 40, 40, 1}, {40, 220, 60, 1}, {250, 230, 40, 1}, {40, 140, 255, 1},
                                    {230, 40, 230, 1}, {255, 140, 40, 1}, {240, 240, 240, 1}};
    for (int i = 0; i < 7; i++) {
        int x = 40 + i * 29;
        fillRect(c, x, 92, x + 24, 103, TileRow[i]);
        bevelRect(c, x, 92, x + 24, 103, 2, shade(TileRow[i], 1.5f), shade(TileRow[i], 0.45f));
    }
    for (float x : {12.0f, 267.0f})
        for (float y : {17.0f, 102.0f}) rivet(c, x, y);
    quantiseTo(c, s, ox, oy, 12);
    const char *title = "ZWONK";
    int tw = textWidthFace(FaceTitle, title, 4);
    drawFaceText(s, FaceTitle, title, ox + 140 - tw / 2, oy + 80,
                 gradient(rgb(255, 255, 255), rgb(120, 210, 255), rgb(30, 60, 200), 9), idx(0, 0, 30),
                 idx(4, 4, 12), 4);
}

void drawSidePanel(BITMAP *s, int ox, int oy) {
    const int w = 271, h = 414;
    Canvas c = makeCanvas(w, h);
    fillRect(c, 0, 0, w - 1, h - 1, rgb(8, 8, 14));
    plateBase(c, 0, 0, w - 1, h - 1, rgb(70, 80, 140), rgb(24, 26, 62), 14);
    // Brushed texture on the plate.
    for (int y = 4; y < h - 4; y++)
        for (int x = 4; x < w - 4; x++) {
            Rgba &p = c.px[y * w + x];
            float n = (noise01(x / 3, y, 5) - 0.5f) * 14;
            p.r += n;
            p.g += n;
            p.b += n;
        }
    // Top: a grille of slots; bottom: status lamps.
    for (int i = 0; i < 9; i++) {
        int x = 40 + i * 22;
        fillRoundRect(c, x, 22, x + 12, 66, 5, rgb(10, 10, 24));
        fillRect(c, x + 2, 66, x + 11, 67, rgb(140, 150, 210, 0.8f));
    }
    darkWindow(c, 28, 120, 242, 168);
    darkWindow(c, 28, 208, 242, 256);
    darkWindow(c, 28, 302, 242, 350);
    static const Rgba Lamps[5] = {{255, 60, 60, 1}, {255, 200, 40, 1}, {60, 230, 80, 1}, {60, 160, 255, 1},
                                  {230, 80, 230, 1}};
    for (int i = 0; i < 5; i++) {
        float x = 55 + i * 40;
        fillEllipse(c, x, 382, 9, 9, rgb(10, 10, 20));
        fillEllipse(c, x, 381, 7, 7, shade(Lamps[i], 0.6f));
        fillEllipse(c, x - 2, 379, 3, 3, shade(Lamps[i], 1.4f));
    }
    for (float x : {12.0f, 258.0f})
        for (float y : {12.0f, 401.0f}) rivet(c, x, y);
    quantiseTo(c, s, ox, oy, 10);
}

void drawBinFront(BITMAP *s, int ox, int oy) {
    const int w = 404, h = 110;
    Canvas c = makeCanvas(w, h);
    plateBase(c, 0, 0, w - 1, h - 1, rgb(90, 100, 150), rgb(28, 30, 70), 12);
    darkWindow(c, 38, 12, 366, 86);
    // Speaker grilles on both sides of the display.
    for (int side = 0; side < 2; side++) {
        int x0 = side ? 374 : 8;
        for (int y = 18; y < 82; y += 7)
            for (int x = x0; x < x0 + 22; x += 7) {
                fillEllipse(c, x + 3, y + 3, 2.2f, 2.2f, rgb(8, 8, 18));
                plot(c, x + 4, y + 5, rgb(150, 160, 210));
            }
    }
    // A chrome lip along the bottom.
    fillGradientV(c, 14, 94, w - 15, 101, rgb(220, 230, 255), rgb(70, 80, 120));
    for (float x : {14.0f, 389.0f}) rivet(c, x, 97);
    quantiseTo(c, s, ox, oy, 10);
}

void drawCornerPlate(BITMAP *s, int ox, int oy) {
    Canvas c = makeCanvas(170, 70);
    plateBase(c, 0, 0, 169, 69, rgb(220, 170, 70), rgb(110, 60, 10), 12);
    for (float x : {10.0f, 159.0f})
        for (float y : {10.0f, 59.0f}) rivet(c, x, y);
    quantiseTo(c, s, ox, oy, 10);
    int tw = textWidthFace(FaceCaption, "zwonk", 1);
    drawFaceText(s, FaceCaption, "zwonk", ox + 85 - tw / 2, oy + 34,
                 gradient(rgb(255, 255, 220), rgb(255, 220, 90), rgb(190, 110, 10), 6), idx(50, 20, 0), -1, 1);
    const char *line = "ARCADE  EDITION";
    int lw = textWidthFace(FaceSmall, line, 1);
    drawFaceText(s, FaceSmall, line, ox + 85 - lw / 2, oy + 55,
                 gradient(rgb(80, 40, 0), rgb(70, 35, 0), rgb(60, 30, 0), 3), -1, -1, 1);
}

// ------------------------------------------------------------- mascot ----

// The zwonk mascot at a scale; the eyes are flat dark ovals inside the
// yellow face (colour 14 of the palette is the eyelid colour of the blink).
void drawMascot(Canvas &c, float ox, float oy, float k) {
    auto X = [&](float x) { return ox + x * k; };
    auto Y = [&](float y) { return oy + y * k; };
    // Antennae.
    for (int side = 0; side < 2; side++) {
        float bx = side ? 40 : 22, tx = side ? 48 : 14;
        for (int i = 0; i <= 12; i++) {
            float t = i / 12.0f;
            fillEllipse(c, X(bx + (tx - bx) * t), Y(18 - 12 * t), 1.3f * k, 1.3f * k, rgb(40, 30, 10));
        }
        fillEllipse(c, X(tx), Y(5), 4.2f * k, 4.2f * k, rgb(40, 10, 30));
        fillEllipse(c, X(tx), Y(5), 3.4f * k, 3.4f * k, rgb(255, 60, 140));
        fillEllipse(c, X(tx - 1), Y(4), 1.3f * k, 1.3f * k, rgb(255, 220, 240));
    }
    // Feet.
    fillEllipse(c, X(20), Y(60), 8 * k, 4 * k, rgb(40, 20, 0));
    fillEllipse(c, X(43), Y(60), 8 * k, 4 * k, rgb(40, 20, 0));
    fillEllipse(c, X(20), Y(59), 7 * k, 3 * k, rgb(255, 130, 30));
    fillEllipse(c, X(43), Y(59), 7 * k, 3 * k, rgb(255, 130, 30));
    // Body.
    fillEllipse(c, X(31.5f), Y(37), 25 * k, 23 * k, rgb(50, 40, 0));
    fillEllipse(c, X(31.5f), Y(37), 23.5f * k, 21.5f * k, rgb(252, 252, 84));
    fillEllipse(c, X(35), Y(43), 19 * k, 15 * k, rgb(252, 252, 84));
    fillEllipse(c, X(24), Y(27), 8 * k, 6 * k, rgb(255, 255, 200, 0.9f));
    // Cheeks and mouth.
    fillEllipse(c, X(17), Y(47), 3.5f * k, 2.5f * k, rgb(255, 150, 90, 0.8f));
    fillEllipse(c, X(46), Y(47), 3.5f * k, 2.5f * k, rgb(255, 150, 90, 0.8f));
    for (int i = 0; i <= 16; i++) {
        float t = (i / 16.0f) * 2 - 1;
        fillEllipse(c, X(31.5f + t * 7), Y(50 + 3 * (1 - t * t)), 1.0f * k, 1.0f * k, rgb(90, 20, 10));
    }
}

void drawFigure(BITMAP *s, int ox, int oy) {
    Canvas c = makeCanvas(59, 65);
    drawMascot(c, 0, 0, 1);
    quantiseTo(c, s, ox, oy, 0);
    // Eyes: closed flat areas of one colour, kept apart from the outline colour.
    const int eye = idx(20, 10, 60);
    for (int e = 0; e < 2; e++) {
        int cx = e ? 37 : 26;
        ellipsefill(s, ox + cx, oy + 40, 3, 5, eye);
    }
}

void drawIntroPicture(BITMAP *s, int ox, int oy) {
    Canvas c = makeCanvas(110, 130);
    // A halo behind the mascot.
    fillEllipse(c, 55, 54, 52, 50, rgb(255, 255, 255, 0.12f));
    fillEllipse(c, 55, 54, 44, 42, rgb(120, 200, 255, 0.25f));
    // Three tiles as the pedestal.
    static const Rgba Cols[3] = {{230, 30, 30, 1}, {40, 210, 60, 1}, {40, 120, 255, 1}};
    for (int i = 0; i < 3; i++) {
        int x = 4 + i * 34;
        fillRect(c, x, 102, x + 33, 109, shade(Cols[i], 1.3f));
        fillRect(c, x, 110, x + 33, 125, Cols[i]);
        bevelRect(c, x, 102, x + 33, 125, 2, shade(Cols[i], 1.6f), shade(Cols[i], 0.4f));
    }
    drawMascot(c, 55 - 31.5f * 1.55f, 4, 1.55f);
    for (int e = 0; e < 2; e++) {
        float cx = 55 - 31.5f * 1.55f + (e ? 37 : 26) * 1.55f;
        fillEllipse(c, cx, 4 + 40 * 1.55f, 4.5f, 7.5f, rgb(20, 10, 60));
        fillEllipse(c, cx - 1.2f, 4 + 37 * 1.55f, 1.6f, 2.2f, rgb(255, 255, 255));
    }
    quantiseTo(c, s, ox, oy, 6);
}

// ------------------------------------------------------------ ramp top ---

void drawRampTop(BITMAP *s, int ox, int oy) {
    const int w = 129, h = 44;
    Canvas c = makeCanvas(w, h);
    // Hood: rounded top, straight sides, as wide as the ramp's top edge.
    fillRoundRect(c, 2, 0, w - 3, 36, 12, rgb(8, 8, 16));
    fillRoundRect(c, 3, 1, w - 4, 35, 11, rgb(130, 140, 190));
    fillRoundRect(c, 4, 3, w - 4, 35, 10, rgb(40, 44, 80));
    fillGradientV(c, 6, 4, w - 7, 33, rgb(100, 110, 170), rgb(40, 44, 86));
    // Bezel of the tiles-left counter.
    fillRoundRect(c, 39, 9, 88, 33, 5, rgb(200, 210, 240));
    fillRoundRect(c, 39, 9, 87, 32, 5, rgb(14, 16, 30));
    // Lamps at both ends.
    for (float x : {18.0f, 110.0f}) {
        fillEllipse(c, x, 18, 6, 6, rgb(10, 10, 20));
        fillEllipse(c, x, 17, 4.5f, 4.5f, rgb(255, 170, 40));
        fillEllipse(c, x - 1.5f, 15.5f, 1.8f, 1.8f, rgb(255, 250, 210));
    }
    quantiseTo(c, s, ox, oy, 8);
    // The window: transparent so the counter drawn earlier shows through.
    rectfill(s, ox + 44, oy + 14, ox + 83, oy + 28, 0);
    // The lower band: a flat area for the ramp pattern, closed by outlines.
    const int edge = outlineBlack();
    rect(s, ox + 2, oy + 33, ox + w - 3, oy + h - 1, edge);
    rectfill(s, ox + 3, oy + 34, ox + w - 4, oy + h - 2, idx(70, 80, 100));
    hline(s, ox + 3, oy + 34, ox + w - 4, edge);
}

// --------------------------------------------------------- panel frame ---

// The 55 x 55 frame from which the message-panel pieces are cut. Distance d
// from the rounded outer edge decides the ring: outline, a bright line, the
// outer band (recoloured with Bordercolor1), shadow and outline, a bright
// line, the inner band (Bordercolor2), shadow and outline, then the
// transparent interior.
void drawPanelFrame(BITMAP *s, int ox, int oy) {
    const int n = 55, radius = 9;
    const int black = outlineBlack();
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            float cx = std::clamp((float)x, (float)radius, (float)(n - 1 - radius));
            float cy = std::clamp((float)y, (float)radius, (float)(n - 1 - radius));
            float r = std::hypot(x - cx, y - cy);
            float dEdge = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
            int d = (r > 0) ? (int)std::floor(radius - r + 0.5f) : (int)dEdge;
            if (r > 0 && dEdge > radius) d = (int)dEdge;
            int c;
            if (d < 0) c = 0;
            else if (d == 0 || d == 9 || d == 21) c = black;
            else if (d == 1) c = 28;
            else if (d <= 7) c = 20;
            else if (d == 8 || d == 20) c = 18;
            else if (d == 10) c = 26;
            else if (d <= 19) c = 17;
            else c = 0;
            putpixel(s, ox + x, oy + y, c);
        }
}

// -------------------------------------------------------------- captions --

void caption(BITMAP *s, int x, int y, int w, int h, const char *text) {
    int tw = textWidthFace(FaceCaption, text, 1);
    int base = y + h / 2 + faceAscender(FaceCaption) * 3 / 8;
    drawFaceText(s, FaceCaption, text, x + (w - tw) / 2, base,
                 gradient(rgb(230, 255, 255), rgb(120, 230, 255), rgb(40, 120, 220), 6), idx(0, 10, 40),
                 -1, 1);
}

// ----------------------------------------------------------- countdown ---

void drawCountdownDigits(BITMAP *s) {
    const SheetRegion &r = sheetRegion(SHEET_COUNTDOWN_DIGITS);
    static const char *Digits[6][6] = {
        {"###", "#.#", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", ".#.", "###"},
        {"###", "..#", "###", "#..", "#..", "###"}, {"###", "..#", ".##", "..#", "..#", "###"},
        {"#.#", "#.#", "###", "..#", "..#", "..#"}, {"###", "#..", "###", "..#", "..#", "###"},
    };
    for (int d = 0; d < 6; d++)
        for (int y = 0; y < 6; y++)
            for (int x = 0; x < 3; x++)
                putpixel(s, r.x + x, r.y + 6 * d + y, Digits[d][y][x] == '#' ? 15 : 0);
}

}  // namespace

BITMAP *buildSpriteSheet() {
    loadFace(FaceTitle, "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf", 62, 1.0f);
    loadFace(FaceCaption, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 23, 1.0f);
    loadFace(FaceSmall, "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf", 11, 1.0f);
    BITMAP *s = create_bitmap(SheetWidth, SheetHeight);
    if (!s) return nullptr;
    clear_to_color(s, 0);
    drawTileTemplate(s);
    drawTileSymbols(s);
    for (int f = 0; f <= SHEET_PADDLE_LAST - SHEET_PADDLE_FIRST; f++) {
        const SheetRegion &r = sheetRegion(SheetRegionId(SHEET_PADDLE_FIRST + f));
        drawPaddleFrame(s, r.x, r.y, f);
    }
    drawPost(s, sheetRegion(SHEET_POST_LEFT).x, sheetRegion(SHEET_POST_LEFT).y, false);
    drawPost(s, sheetRegion(SHEET_POST_RIGHT).x, sheetRegion(SHEET_POST_RIGHT).y, true);
    drawCountdownDigits(s);
    struct Picture {
        SheetRegionId region;
        void (*draw)(BITMAP *, int, int);
    };
    static const Picture Pictures[] = {
        {SHEET_BACK_WALL, drawBackWall},       {SHEET_HEADING_PLATE, drawHeadingPlate},
        {SHEET_SIDE_PANEL, drawSidePanel},     {SHEET_BIN_FRONT, drawBinFront},
        {SHEET_CORNER_PLATE, drawCornerPlate}, {SHEET_FIGURE, drawFigure},
        {SHEET_PANEL_FRAME, drawPanelFrame},   {SHEET_RAMP_TOP, drawRampTop},
        {SHEET_INTRO_PICTURE, drawIntroPicture},
    };
    for (const Picture &p : Pictures) p.draw(s, sheetRegion(p.region).x, sheetRegion(p.region).y);
    struct Caption {
        SheetRegionId region;
        const char *text;
    };
    static const Caption Captions[] = {
        {SHEET_CAPTION_DE_MISSION, "Mission"}, {SHEET_CAPTION_DE_SCORE, "Punkte"},
        {SHEET_CAPTION_DE_ZWONKER, "Zwonker"}, {SHEET_CAPTION_EN_MISSION, "mission"},
        {SHEET_CAPTION_EN_SCORE, "score"},     {SHEET_CAPTION_EN_ZWONKER, "zwonker"},
    };
    for (const Caption &c : Captions) {
        const SheetRegion &r = sheetRegion(c.region);
        caption(s, r.x, r.y, r.w, r.h, c.text);
    }
    return s;
}
