// Every kind of content the one message panel can show. The numbers are the
// codes the panel renderer switches on; callers use the names.
#pragma once

#include <cstdint>

enum class PanelType : int32_t {
    NoPanel = 0,
    // Game messages.
    TileBonusTally = 2,
    MissionAccomplished = 3,
    MissionsBonus = 4,
    ModeBanner = 5,
    FailedTilesMissed = 6,
    FailedNoMoreTiles = 7,
    FailedBinOverload = 8,
    GameOver = 9,
    LetsGo = 10,
    WaitingForYou = 11,
    PressAKey = 12,
    MissionControl = 13,
    AnybodyThere = 14,
    Hello = 15,
    EmergencyShutdown = 16,
    GamePaused = 18,
    ScoringTitle = 19,
    ScoringLine = 20,
    CreditPlate = 21,
    Bankrupt = 22,
    // Menus and settings.
    MainMenu = 30,
    KeyPrompt = 31,
    KeySummary = 32,
    ModeChoice = 33,
    ColourSettings = 34,
    AllMissionsDone = 36,
    SoundSettings = 37,
    DisplaySettings = 38,
};
