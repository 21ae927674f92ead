// The characters: their names and, in one table, everything that differs from one to the next.
// A character is its row here and its script (SuperMoves.cpp); every other routine reads the row.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace PlayerModule {

// The value of Character. 0..10 are the players' characters (15 has an entry code too);
// 11..15 are the special opponent's moves, which the computer steering picks by rewriting
// Character of slot 1.
enum class CharacterId : uint8_t {
    Flurry,    // 0
    Uppercut,  // 1
    Pillars,   // 2
    Beam,      // 3
    Dash,      // 4
    Rampage,   // 5
    JetDash,   // 6
    Bursts,    // 7
    Dive,      // 8
    Stand,     // 9
    Blast,     // 10
    Charge,    // 11
    Leap,      // 12
    Swoop,     // 13
    Throw,     // 14
    Curse,     // 15
};
inline constexpr int kPlayerCharacters = 11;  // 0..10, the ones the course draws from
inline constexpr int kCharacterCount = 16;

constexpr uint8_t CharacterNumber(CharacterId c) { return static_cast<uint8_t>(c); }

// The scripts and hit tests of the table, defined in SuperMoves.cpp.
namespace Moves {
// One frame of a super; true when the super ends in this frame.
bool Flurry(int s, int f);
bool Uppercut(int s, int f);
bool Pillars(int s, int f);
bool Beam(int s, int f);
bool Dash(int s, int f);
bool Rampage(int s, int f);
bool JetDash(int s, int f);
bool Bursts(int s, int f);
bool Dive(int s, int f);
bool Stand(int s, int f);
bool Blast(int s, int f);
bool Charge(int s, int f);
bool Leap(int s, int f);
bool Swoop(int s, int f);
bool Throw(int s, int f);
bool Curse(int s, int f);
// Whether attacker a's super hits fighter b in this frame.
bool FlurryHits(int a, int b);
bool LowerHalfHits(int a, int b);
bool PillarsHit(int a, int b);
bool BeamHits(int a, int b);
bool BurstsHit(int a, int b);
bool StandHits(int a, int b);
bool WholeCellHits(int a, int b);
bool BlastHits(int a, int b);
// Whether a's super strikes the stage creature in this frame.
bool PillarsStrikeCreature(int a);
bool LowerHalfStrikesCreature(int a);
bool BurstsStrikeCreature(int a);
bool DiveStrikesCreature(int a);
}  // namespace Moves

using SuperScript = bool (*)(int slot, int frame);
using FighterTest = bool (*)(int a, int b);
using CreatureTest = bool (*)(int a);

// What a super needs to go on: it ends in the first frame in which this fails.
enum class Needs : uint8_t { Nothing, Ground, Air, OneBalloon };

// What a super hit does besides taking the victim's balloons.
enum class HitExtra : uint8_t {
    None,
    Finish,              // TendonSequence, then the finish from frame 30
    FinishBesideVictim,  // the same after a jump next to the victim; the test rests 4 frames
    Sichisei,            // SichiseiSequence (also when it strikes the creature)
    Kamikaze,            // the super ends, KamikazeSequence (also when it strikes the creature)
    WhiteFlash,          // a white frame
};

// The picture the renderer draws over the fighter for a span of its super's frames.
enum class EffectLayer : uint8_t {
    None,
    BeamColumn,
    RisingPillar,
    DiagonalBeam,
    PillarRow,
    BurstRow
};
struct Effect {
    EffectLayer layer = EffectLayer::None;
    int first = 0, last = -1;  // SuperFrame range, inclusive
};

// Offsets from the player, bounds inclusive; unbounded by default.
struct Span {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
};

// The random test a computer fighter draws for its super.
enum class Roll : uint8_t { None, Chance, HalfChance };

// When a computer fighter fires its full gauge. Its stance (ground or air, from Needs) is
// tested first; then the roll and the place, in the order rollLast says; then nothing else.
struct CpuUse {
    bool fires = false;
    Roll roll = Roll::None;
    bool rollLast = false;  // roll after the place test instead of before it
    Span dy, dx;            // PosY and PosX of the fighter less the player's
    bool rising = false;    // only while it moves up
    bool turns = true;      // faces the player as it fires
};

struct CharacterTraits {
    CharacterId id;
    SuperScript script = nullptr;     // none: the super ends at once
    Needs needs = Needs::Nothing;     // Ground also keeps its flap inputs off
    bool stopsAtStart = false;        // frame 0: stands still and keeps FacingRight as SuperFacing
    FighterTest hitTest = nullptr;    // before the stomp; a blinking victim skips the stomp too
    FighterTest sweepTest = nullptr;  // after the stomp
    CreatureTest creatureTest = nullptr;
    bool creatureShield = false;  // the creature cannot catch it while its super is armed
    HitExtra hitExtra = HitExtra::None;
    // Its hits throw the victim at 20 the SuperFacing way (a stomp's rebound then overrides it).
    bool knockBack = false;
    bool strikeFlash = true;  // its super hits start its strike flash
    // Its hits take one balloon and restart the super at frame 1; the rampage sound, which
    // another fighter's lost life stops, plays on through its own.
    bool rampage = false;
    bool passesTerrain = false;  // no terrain rule holds it while its super is armed
    bool afterImages = false;    // TrailX/TrailY drawn behind it while its super is armed
    bool turnSounds = false;     // turning sounds while its super is armed
    double dashSpeed = 0;        // while armed and before the finish: every fighter stops, it moves
    Effect effect;
    // Played instead on a versus battlefield with no ground, and on the course's special stages.
    std::optional<CharacterId> groundlessStandIn;
    std::optional<CharacterId> specialStageStandIn;
    CpuUse cpu;
};

constexpr Span AtLeast(double d) { return {.lo = d}; }
constexpr Span AtMost(double d) { return {.hi = d}; }

// Each row names only the traits its character has; the others keep their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
inline constexpr CharacterTraits kCharacters[kCharacterCount] = {
    {.id = CharacterId::Flurry,
     .script = Moves::Flurry,
     .needs = Needs::Ground,
     .stopsAtStart = true,
     .hitTest = Moves::FlurryHits,
     .effect = {EffectLayer::RisingPillar, 4, 50},
     .groundlessStandIn = CharacterId::Uppercut,
     .specialStageStandIn = CharacterId::Uppercut,
     .cpu = {.fires = true, .roll = Roll::HalfChance, .dy = AtLeast(0), .dx = {128, 256}}},
    {.id = CharacterId::Uppercut,
     .script = Moves::Uppercut,
     .stopsAtStart = true,
     .hitTest = Moves::LowerHalfHits,
     .strikeFlash = false,
     .cpu = {.fires = true, .roll = Roll::Chance, .dy = AtLeast(0), .dx = {-176, 208}}},
    {.id = CharacterId::Pillars,
     .script = Moves::Pillars,
     .needs = Needs::Ground,
     .stopsAtStart = true,
     .hitTest = Moves::PillarsHit,
     .creatureTest = Moves::PillarsStrikeCreature,
     .creatureShield = true,
     .knockBack = true,
     .effect = {EffectLayer::PillarRow, 8, 37},
     .groundlessStandIn = CharacterId::Dash,
     .specialStageStandIn = CharacterId::Uppercut,
     .cpu = {.fires = true, .dy = {-128, 96}}},
    {.id = CharacterId::Beam,
     .script = Moves::Beam,
     .needs = Needs::Ground,
     .stopsAtStart = true,
     .hitTest = Moves::BeamHits,
     .knockBack = true,
     .effect = {EffectLayer::BeamColumn, 1, 40},
     .groundlessStandIn = CharacterId::Rampage,
     .specialStageStandIn = CharacterId::Uppercut,
     .cpu = {.fires = true, .roll = Roll::HalfChance, .dy = AtLeast(0)}},
    {.id = CharacterId::Dash,
     .script = Moves::Dash,
     .stopsAtStart = true,
     .hitTest = Moves::LowerHalfHits,
     .hitExtra = HitExtra::Finish,
     .dashSpeed = 5,
     .specialStageStandIn = CharacterId::Uppercut,
     .cpu = {.fires = true, .roll = Roll::Chance, .dy = {-48, 80}, .dx = {-176, 208}}},
    {.id = CharacterId::Rampage,
     .script = Moves::Rampage,
     .rampage = true,
     .passesTerrain = true,
     .afterImages = true,
     .cpu = {.fires = true,
             .roll = Roll::Chance,
             .rollLast = true,
             .dy = AtLeast(32),
             .turns = false}},
    {.id = CharacterId::JetDash,
     .script = Moves::JetDash,
     .stopsAtStart = true,
     .hitTest = Moves::LowerHalfHits,
     .creatureTest = Moves::LowerHalfStrikesCreature,
     .creatureShield = true,
     .hitExtra = HitExtra::Sichisei,
     .cpu = {.fires = true, .roll = Roll::Chance, .dy = {-48, 80}, .dx = {-304, 336}}},
    {.id = CharacterId::Bursts,
     .script = Moves::Bursts,
     .stopsAtStart = true,
     .hitTest = Moves::BurstsHit,
     .creatureTest = Moves::BurstsStrikeCreature,
     .knockBack = true,
     .turnSounds = true,
     .effect = {EffectLayer::BurstRow, 24, 52},
     .cpu = {.fires = true,
             .roll = Roll::Chance,
             .rollLast = true,
             .dy = AtMost(-50),
             .rising = true}},
    {.id = CharacterId::Dive,
     .script = Moves::Dive,
     .needs = Needs::Air,
     .stopsAtStart = true,
     .creatureTest = Moves::DiveStrikesCreature,
     .creatureShield = true,
     .hitExtra = HitExtra::Kamikaze,
     .cpu = {.fires = true, .dy = AtMost(-65), .dx = {-16, 48}}},
    {.id = CharacterId::Stand,
     .script = Moves::Stand,
     .needs = Needs::OneBalloon,
     .stopsAtStart = true,
     .hitTest = Moves::StandHits,
     .hitExtra = HitExtra::FinishBesideVictim,
     .specialStageStandIn = CharacterId::Uppercut,
     .cpu = {.fires = true, .roll = Roll::Chance, .dy = AtLeast(128)}},
    {.id = CharacterId::Blast,
     .script = Moves::Blast,
     .needs = Needs::Ground,
     .stopsAtStart = true,
     .sweepTest = Moves::BlastHits,
     .hitExtra = HitExtra::WhiteFlash,
     .effect = {EffectLayer::DiagonalBeam, 5, 20},
     .groundlessStandIn = CharacterId::Uppercut,
     .specialStageStandIn = CharacterId::Uppercut},
    {.id = CharacterId::Charge,
     .script = Moves::Charge,
     .hitTest = Moves::WholeCellHits,
     .strikeFlash = false},
    {.id = CharacterId::Leap,
     .script = Moves::Leap,
     .hitTest = Moves::WholeCellHits,
     .strikeFlash = false},
    {.id = CharacterId::Swoop, .script = Moves::Swoop, .strikeFlash = false},
    {.id = CharacterId::Throw, .script = Moves::Throw},
    {.id = CharacterId::Curse, .script = Moves::Curse},
};

// A Character past the table: no super, no traits.
inline constexpr CharacterTraits kNoCharacter{.id = static_cast<CharacterId>(kCharacterCount)};
#pragma GCC diagnostic pop

constexpr bool RowsInOrder() {
    for (int c = 0; c < kCharacterCount; ++c)
        if (CharacterNumber(kCharacters[c].id) != c) return false;
    return true;
}
static_assert(RowsInOrder(), "each character's row sits at its number");

constexpr const CharacterTraits& Traits(int character) {
    return character >= 0 && character < kCharacterCount ? kCharacters[character] : kNoCharacter;
}
constexpr const CharacterTraits& Traits(CharacterId c) { return Traits(CharacterNumber(c)); }

}  // namespace PlayerModule
