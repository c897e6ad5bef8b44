/*
 * Copies the panel box out of assets.BackgroundSurface at requested simulated moments and later
 * compares a copy with a fresh drawing. A request enters a fixed table without a picture, the tick
 * hook fills it when its millisecond comes, and the table owns the bitmap until the snapshots are
 * cleared.
 */
#include "support/panel_snapshots.h"

#include <allegro.h>

#include "screens/panels.h"
#include "shell/assets.h"
#include "shell/panel.h"
#include "support/sim.h"

namespace {

struct Snapshot {
    long at;
    BITMAP *picture;
};
enum { MAX_SNAPSHOTS = 32 };
Snapshot snapshots[MAX_SNAPSHOTS];
int snapshotCount = 0;

BITMAP *copyOfBox(int width, int height)
{
    BITMAP *b = create_bitmap_ex(8, width, height);
    blit(assets.BackgroundSurface, b, PanelPictureX, PanelPictureY, 0, 0, width, height);
    return b;
}

}  // namespace

void clearPanelSnapshots()
{
    for (int i = 0; i < snapshotCount; i++)
        if (snapshots[i].picture != nullptr)
            destroy_bitmap(snapshots[i].picture);
    snapshotCount = 0;
}

void panelSnapshotAt(long at)
{
    if (snapshotCount < MAX_SNAPSHOTS)
        snapshots[snapshotCount++] = Snapshot{at, nullptr};
}

void takePanelSnapshots()
{
    // The time must match exactly, so a moment that has already passed when it is requested stays
    // without a picture.
    for (int i = 0; i < snapshotCount; i++)
        if (snapshots[i].at == simNow && snapshots[i].picture == nullptr)
            snapshots[i].picture = copyOfBox(PanelBox.width, PanelBox.height);
}

BITMAP *panelSnapshot(long at)
{
    for (int i = 0; i < snapshotCount; i++)
        if (snapshots[i].at == at)
            return snapshots[i].picture;
    return nullptr;
}

bool showsPanel(BITMAP *picture, int width, int height, PanelType type, int value, int value2, int value3)
{
    // Checking the size first keeps the pixel loop inside the picture.
    if (picture == nullptr || picture->w != width || picture->h != height)
        return false;
    // This overwrites the box on BackgroundSurface, so whatever the game drew there must be copied
    // beforehand.
    drawPanelBox(width, height, 0);
    renderPanel(type, value, value2, value3);
    bool same = true;
    for (int y = 0; y < height && same; y++)
        for (int x = 0; x < width && same; x++)
            same = getpixel(picture, x, y) == getpixel(assets.BackgroundSurface, PanelPictureX + x, PanelPictureY + y);
    return same;
}
