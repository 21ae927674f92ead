// The sound slots by use: slot n is the buffer loaded from "nn.wav". The sound generator writes
// each file for its slot; the game plays them by these names.
#pragma once

namespace contract {

enum SoundSlot : int {
    kSoundBalloonLost = 0,  // a balloon popped, a fall out, hit effects
    kSoundMenu = 1,         // menu cursor moved, menu choice made
    kSoundAlarm = 2,        // the special round interrupts play; creature sequence
    kMusicBattle = 3,       // versus and coin battles (looping)
    kSoundRoundIntro = 4,
    kSoundBurst = 5,
    kSoundCrack = 6,
    kSoundPunch = 7,
    kSoundHeavyLanding = 8,
    kSoundZap = 9,
    kSoundEntry = 10,  // a fighter enters on the entry screen
    kSoundGaugeFull = 11,
    kSoundSuperCharge = 12,
    kSoundSlash = 13,
    kMusicTitle = 14,   // title, options and staff roll (looping)
    kMusicCourse = 15,  // computer course (looping)
    kSoundWin = 16,     // round, course stage or coin battle won
    kSoundCourseLost = 17,
    kSoundCreatureLeap = 18,
    kSoundCreatureCatch = 19,
    kSoundCoin = 20,  // a coin picked up
    kSoundDash = 21,
    kSoundMagicBlast = 22,
    kSoundTurnLeftToRight = 23,  // character 7 turns round with its super armed
    kSoundDive = 24,
    kSoundTurnRightToLeft = 25,
    kSoundUppercut = 26,
    kSoundShortCharge = 27,
    kSoundTimeStop = 28,
    kSoundFlashBang = 29,
    kSoundJetDash = 30,
    kSoundBeam = 31,
    kSoundRampage = 32,  // stopped when a fighter loses a life
    kSoundFlurry = 33,
    kSoundDramaticHit = 34,
    kSoundHighCharge = 35,
    kSoundTeleport = 36,
    kSoundSlotCount = 37,
};

}  // namespace contract
