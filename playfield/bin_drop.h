// The ten drop-flight records, for the tests and the benchmarks that follow a
// flight; the game itself goes through the operations in playfield.h.
#pragma once

#include <cstdint>

struct DropFlight {
    int32_t lane;   // bin column 1-5
    int32_t code;   // TileCode
    int32_t y;      // frame y of the top of the 70 x 70 picture
    int32_t frame;  // tumbling frame 2-8 (picture row frame - 1)
    int32_t phase;  // 0 free, 1-8 stage of the flight
    int32_t row;    // target bin row 1-5
};

enum { DROP_FLIGHTS = 10 };
extern DropFlight dropFlights[DROP_FLIGHTS];
