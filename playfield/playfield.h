// The play field: lanes, ramp, paddle and bin, and the operations on them.
#pragma once

#include <cstdint>
#include <cstdlib>

// Tile codes.
enum {
    TILE_BONUS = 12,
    TILE_JOKER = 99
};

// Bin cell codes besides the tile codes.
enum {
    CELL_EMPTY = 0,
    CELL_RESERVED = 990,
    CELL_MARK = 1000
};

// Five lanes over the bin's five columns; the bin has five rows. BinGrid
// and its coordinate tables have a border of one cell all round.
enum {
    LANE_COUNT = 5,
    BIN_COLUMNS = LANE_COUNT,
    BIN_ROWS = 5,
    BIN_SIZE = BIN_ROWS + 2,
    RAMP_SLOTS = 210,
    EDGE_LINES = 12,
    EDGE_ROWS = 300
};
static_assert(BIN_COLUMNS == BIN_ROWS, "a square bin: BinGrid is BIN_SIZE each way");

// [column][row]; interior 1-5, border always 0. Row 1 is the top row.
extern int32_t BinGrid[BIN_SIZE][BIN_SIZE];
extern int32_t BinCellX[BIN_SIZE][BIN_SIZE];
extern int32_t BinCellY[BIN_SIZE][BIN_SIZE];

struct RampSlot {
    int32_t frame;  // 0-6
    int32_t lane;   // 1-5
    int32_t code;   // TileCode
    int32_t pos;    // 0 free, else background row of the tile's top edge
};
extern RampSlot rampSlots[RAMP_SLOTS];

// x of edge line d at background row y.
extern int32_t EdgeTable[EDGE_LINES][EDGE_ROWS];

struct PaddleState {
    int32_t lane;
    int32_t count;
    int32_t capacity;
    int32_t items[6];    // items[1..count], items[1] the bottom tile
    int32_t animFrame;
    int32_t animDir;
};
extern PaddleState paddle;

enum JokerStateValue { JOKER_NONE = 0, JOKER_IN_PLAY = 1, JOKER_IN_BIN = 2 };
extern int32_t JokerState;

// The joker is drawn in a colour chosen anew at every drawing, one rand()
// draw: any of the twelve pictures, on the ramp one of the first ten.
enum { JOKER_LOOKS = 12, JOKER_RAMP_LOOKS = 10 };
inline int jokerLook(int colours) { return rand() % colours + 1; }

extern uint8_t rampDrained;

// Model (play-field model).
void computeBinCells();
void resetPaddle();
void clearBin();
void resetPlayField();

// Tile stream.
enum StreamOp {
    STREAM_STEP = 0,
    STREAM_START = 1,
    STREAM_CLEAR = 3,
    STREAM_REMOVE_ONE = 5,
    STREAM_REDRAW = 6,
    STREAM_COUNT_DOWN = 7
};
int tileStream(int op);   // lane * 64 + code reinserts a thrown-back tile
inline int reinsertCode(int lane, int code) { return lane * 64 + code; }
// The operations by name.
inline int stepTileStream() { return tileStream(STREAM_STEP); }        // deals and moves when due
inline int startTileStream() { return tileStream(STREAM_START); }
inline int clearTileStream() { return tileStream(STREAM_CLEAR); }
inline int removeOneRampTile() { return tileStream(STREAM_REMOVE_ONE); } // 10 when a tile went, else -1
inline int redrawTileStream() { return tileStream(STREAM_REDRAW); }
inline int countDownSupply() { return tileStream(STREAM_COUNT_DOWN); }
inline int reinsertTile(int lane, int code) { return tileStream(reinsertCode(lane, code)); }

enum { TILE_DECK_SIZE = 500 };

// State of the stream besides the ramp slots. The initial values are those of
// program start; Start and Clear reset only some of them.
struct TileStreamRecord {
    float spawnInterval = 35.0f;   // movement passes between two dealt tiles
    int32_t stepsSinceSpawn = 0;   // movement passes since the last dealt tile
    int32_t supplyCount = 0;       // mission: tiles still to come; endless modes: tiles dealt
    int32_t spawnCursor = 0;       // slot of the next dealt tile: 0, 10, ..., 200
    int32_t reinsertCursor = 0;    // a thrown-back tile re-enters in the slot after this one
    int32_t TileDeck[TILE_DECK_SIZE] = {};
    int32_t colourCount = 3;       // endless modes: colours in play
    int32_t lastLane = 0;
    int32_t lastCode = 0;
    float intervalFloor = 12.0f;
    float intervalMargin = 3.0f;
    int32_t intervalDelta = 1;
};
extern TileStreamRecord TileStream;

// Paddle and its flights.
enum { MISSED_FLIGHTS = 10, THROW_FLIGHTS = 11 };

struct MissedFlightRecord {
    int32_t lane;
    int32_t code;
    int32_t y;        // frame y of the tile's top edge
    int32_t speed;    // 0: free
    int32_t counted;  // 1 once the miss has been counted
};
extern MissedFlightRecord MissedFlight[MISSED_FLIGHTS];

struct ThrowFlightRecord {
    uint8_t lane;
    uint8_t code;
    int32_t y;        // frame y
    uint8_t frame;    // 1-8
    uint8_t phase;    // 0 free, 1-9 rising, 10 re-entering
};
extern ThrowFlightRecord ThrowFlight[THROW_FLIGHTS];

// What catchTile reports: the tile put on the paddle, or not taken (another
// lane, or the stack full).
enum { TILE_CAUGHT = 0, TILE_NOT_CAUGHT = 1 };
int catchTile(int lane, int code);
void dropTile();
void throwBackTile();
void drawPaddle();
void startMissedFlight(int lane, int code);
void stepMissedFlights();
void clearMissedFlights();
void startThrowFlight(int lane, int code);
void stepThrowFlights();
void clearThrowFlights();

// Bin drop and settling.
// True when the flight started, false when all ten records were busy (the
// drop is then ignored and the tile stays on the paddle).
bool startDropFlight(int lane, int code, int row);
void stepDropFlights();
void clearDropFlights();

// Drop allowance.
enum AllowanceOp {
    ALLOWANCE_DRAW = 0,
    ALLOWANCE_RESET = 1,
    ALLOWANCE_COUNT_MISS = 2,
    ALLOWANCE_QUERY = 3,
    ALLOWANCE_REWARD_BASE = 4,
    ALLOWANCE_SAVE = 999,
    ALLOWANCE_LOAD = 998
};
int dropAllowance(int op);
inline int drawDropAllowance() { return dropAllowance(ALLOWANCE_DRAW); }
// The lights a game starts with and the most it can earn.
enum { ALLOWANCE_START_LIGHTS = 3, ALLOWANCE_MOST_LIGHTS = 5 };
// The allowance after one miss too many has flashed: no lights left, and
// more misses than the fewest lights a game has.
inline bool spentAllowance(int lights, int misses) { return lights == 0 && misses > ALLOWANCE_START_LIGHTS; }
inline int resetDropAllowance() { return dropAllowance(ALLOWANCE_RESET); }
inline int countMiss() { return dropAllowance(ALLOWANCE_COUNT_MISS); }
inline int rewardBonusTiles(int k) { return dropAllowance(ALLOWANCE_REWARD_BASE + k); }
inline int allowedMisses() { return dropAllowance(ALLOWANCE_QUERY); }   // the lights still on
inline int saveDropAllowance() { return dropAllowance(ALLOWANCE_SAVE); }
inline int loadDropAllowance() { return dropAllowance(ALLOWANCE_LOAD); }

// Drawing.
enum { RAMP_DRAW = 0, RAMP_COLOUR_DOWN = 4, RAMP_COLOUR_UP = 5 };
enum { BIN_DRAW = 0, BIN_QUERY_FULL = 1 };
void drawRamp(int op);
int drawBin(int op);
extern bool binFull;   // the last drawn bin had no empty, reserved or marked cell
inline void redrawRamp() { drawRamp(RAMP_DRAW); }
inline void rampColourDown() { drawRamp(RAMP_COLOUR_DOWN); }
inline void rampColourUp() { drawRamp(RAMP_COLOUR_UP); }
inline void drawBinContents() { drawBin(BIN_DRAW); }
inline bool binIsFull() { return drawBin(BIN_QUERY_FULL) != 0; }   // as last drawn

// Animated backdrop.
enum { BACKDROP_STORAGE = 1600, BACKDROP_MOST_PARTICLES = 1500, BACKDROP_DISC_EVERY = 200,
       BACKDROP_DISCS = BACKDROP_STORAGE / BACKDROP_DISC_EVERY };

// The particles (indexed 1 to 1500) and the discs (particle index / 200).
// The initial values are those of program start.
struct BackdropRecord {
    int32_t offset[BACKDROP_STORAGE] = {};     // pixels travelled from the centre
    int32_t row[BACKDROP_STORAGE] = {};        // frame y; 300 is the centre row
    int32_t slopeSign[BACKDROP_STORAGE] = {};  // +1 or -1
    float slope[BACKDROP_STORAGE] = {};        // rise per pixel of offset
    int32_t dir[BACKDROP_STORAGE] = {};        // +1 or -1
    int32_t speed[BACKDROP_STORAGE] = {};      // pixels per step and brightness; 0 resting
    int32_t mirrored[BACKDROP_STORAGE] = {};   // 1: drawn with offset and row exchanged
    int32_t discPattern[BACKDROP_DISCS] = {};  // 0-8, data-file object 13 + pattern
    float discRadius[BACKDROP_DISCS] = {};
    int32_t particleCount = 0;
    int32_t particleTarget = 0;
    int32_t stepCursor = 1;
    int32_t celebrationCode = 0;               // negative while celebrating
    float centreX = 500.0f;
    int32_t centreDir = 1;
};
extern BackdropRecord Backdrop;

enum BackdropOp { BACKDROP_DRAW = 0, BACKDROP_END_CELEBRATION = 1, BACKDROP_STEP = 10 };
int backdrop(int op);
inline void drawBackdrop() { backdrop(BACKDROP_DRAW); }
inline int stepBackdrop() { return backdrop(BACKDROP_STEP); }   // non-zero when a step is waiting to be drawn
inline void endBackdropCelebration() { backdrop(BACKDROP_END_CELEBRATION); }
// Celebrates in one of the fifty styles (1-50) until endBackdropCelebration.
enum { CELEBRATION_STYLES = 50 };
inline void celebrateBackdrop(int style) { backdrop(-style); }
