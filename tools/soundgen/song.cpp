/*
 * Parses a small text song format into instruments, parts and a play order, then renders it into
 * one mono buffer. Parse reads line by line: outside parts, directives set song-wide values and
 * instruments, while lines between "part NAME BARS" and "end" append notes to a voice at that
 * voice's running step position. RepeatShortLines then tiles each short voice across its part.
 * RenderSong walks the order, places each part's notes on sixteenth-note steps, and synthesizes
 * tones or drums into a dry buffer and an effect send. It mixes echo and reverb back in, then
 * either folds the tail for looping or trims silence, and normalizes.
 */
#include "song.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

namespace soundgen {
namespace {

// kind is the word after the name on an inst line, and p holds its key=value settings. Get returns
// the fallback for any key not given, so each setting has its default where it is used.
struct Instrument {
    std::string kind = "square";
    std::map<std::string, double> p;
    double Get(const std::string& key, double fallback) const {
        auto it = p.find(key);
        return it == p.end() ? fallback : it->second;
    }
};

// start and len count sixteenth steps from the part's start; drum hits leave midi empty, and vel
// scales the volume.
struct Note {
    double start = 0, len = 0;  // steps
    std::vector<int> midi;      // several for a chord
    float vel = 1;
    bool chord = false;
};

// steps is bars * 16. lengths holds each voice's written length, which is also the position where
// its next line continues.
struct Part {
    int steps = 0;
    std::map<std::string, std::vector<Note>> voices;
    std::map<std::string, double> lengths;
};

// These defaults stand when a directive is absent. instOrder fixes the order voices are rendered
// in, and order lists part names, repeats allowed.
struct Song {
    double tempo = 120, swing = 0, echoBeats = 0.75, echoFb = 0, echoWet = 0, reverb = 0, tail = 2;
    float peak = 0.5f;
    bool loop = false;
    std::map<std::string, Instrument> inst;
    std::vector<std::string> instOrder;
    std::map<std::string, Part> parts;
    std::vector<std::string> order;
};

bool IsDrum(const std::string& kind) {
    return kind == "kick" || kind == "snare" || kind == "hat" || kind == "ohat" ||
           kind == "crash" || kind == "tom";
}

// "c#5" -> MIDI number; -1 if it is not a note.
int ParseNote(const std::string& s) {
    // Pitch classes of a..g counted from c. For "c#5": pc 0+1 = 1, octave 5, so 12*6+1 = 73; "bb3"
    // gives 12*4+10 = 58.
    static const int kPc[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
    if (s.empty() || s[0] < 'a' || s[0] > 'g') return -1;
    int pc = kPc[s[0] - 'a'];
    size_t i = 1;
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) pc += s[i++] == '#' ? 1 : -1;
    // A note needs an octave after its accidentals. "c#" alone fails, and so does trailing text
    // like "c4x", because stoi must consume the rest.
    if (i >= s.size()) return -1;
    int octave = 0;
    try {
        size_t used = 0;
        octave = std::stoi(s.substr(i), &used);
        if (i + used != s.size()) return -1;
    } catch (...) {
        return -1;
    }
    return 12 * (octave + 1) + pc;
}

// "F#m7" -> pitch class and intervals; false if it is not a chord.
bool ParseChord(const std::string& s, int& root, std::vector<int>& intervals) {
    // Uppercase letters mark chords, lowercase ones notes; root wraps into 0..11, so "Cb" gives
    // 11.
    static const int kPc[7] = {9, 11, 0, 2, 4, 5, 7};
    if (s.empty() || s[0] < 'A' || s[0] > 'G') return false;
    root = kPc[s[0] - 'A'];
    size_t i = 1;
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) root += s[i++] == '#' ? 1 : -1;
    root = (root + 12) % 12;
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},      {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}}, {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},      {"dim", {0, 3, 6}},    {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}}, {"6", {0, 4, 7, 9}},   {"m6", {0, 3, 7, 9}}};
    // What follows the root must be exactly one listed quality; "F#m7" leaves "m7", giving {0, 3,
    // 7, 10}.
    auto q = kQualities.find(s.substr(i));
    if (q == kQualities.end()) return false;
    intervals = q->second;
    return true;
}

// Writes "line N: what" when an error string is given and always returns false, so callers can
// return it directly.
bool Fail(std::string* error, int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

// '#' also marks sharps: only a '#' at line start or after a blank opens a comment.
void StripComment(std::string& raw) {
    for (size_t i = 0; i < raw.size(); ++i)
        if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
            raw.resize(i);
            break;
        }
}

// A drum line: x, X and o strike (normal, accented, soft), . rests a step, ~N rests N steps.
bool ParseDrumSteps(std::istringstream& words, std::vector<Note>& notes, double& at, int lineNo,
                    std::string* error) {
    // The rest of the line is read character by character, so steps need no spaces; spaces, tabs
    // and bar marks are skipped.
    std::string rest;
    std::getline(words, rest);
    for (size_t ci = 0; ci < rest.size(); ++ci) {
        const char c = rest[ci];
        if (c == ' ' || c == '|' || c == '\t') continue;
        if (c == '~') {
            size_t used = 0;
            int count = 0;
            try {
                // used moves ci past the digits, so "~4." rests four steps and then one more.
                count = std::stoi(rest.substr(ci + 1), &used);
            } catch (...) {
                return Fail(error, lineNo, "bad ~ count");
            }
            if (count <= 0) return Fail(error, lineNo, "bad ~ count");
            at += count;
            ci += used;
            continue;
        }
        if (c == 'x' || c == 'X' || c == 'o') {
            Note n;
            n.start = at;
            n.len = 1;
            n.vel = c == 'X' ? 1.35f : c == 'o' ? 0.55f : 1.0f;
            notes.push_back(n);
        } else if (c != '.') {
            return Fail(error, lineNo, std::string("bad drum step ") + c);
        }
        // Strikes and '.' both take one step, so a line's length is its step characters plus its ~
        // counts.
        at += 1;
    }
    return true;
}

// Single notes every step from at for len steps, cycling through figure.
void Figure(const std::vector<int>& figure, double step, double at, double len,
            std::vector<Note>& notes) {
    int k = 0;
    // The 1e-9 absorbs rounding in repeated sums, and the last note is cut to fit: step 1.5 over
    // len 4 gives notes at 0, 1.5 and 3 with lengths 1.5, 1.5 and 1.
    for (double t = 0; t < len - 1e-9; t += step, ++k) {
        Note n;
        n.start = at + t;
        n.len = std::min(step, len - t);
        n.midi.push_back(figure[k % figure.size()]);
        notes.push_back(n);
    }
}

// A chord symbol on a voice: a bouncing bass figure, an arpeggio, or one held chord.
void ChordNotes(const Instrument& ins, int root, const std::vector<int>& intervals, double at,
                double len, std::vector<Note>& notes) {
    const int low = static_cast<int>(ins.Get("low", 55));
    const double bassStep = ins.Get("bass", 0), arpStep = ins.Get("arp", 0);
    if (bassStep > 0) {
        // Root, fifth and octave.
        static const int kFigure[8] = {0, 0, 7, 0, 12, 0, 7, 12};
        // Places the root's pitch class at or above low: low 55, root 0 gives ((0-55)%12+12)%12 =
        // 5, so base 60.
        const int base = low + ((root - low) % 12 + 12) % 12;
        std::vector<int> figure;
        for (int f : kFigure) figure.push_back(base + f);
        Figure(figure, bassStep, at, len, notes);
        return;
    }
    std::vector<int> tones;
    for (int iv : intervals) {
        int pc = (root + iv) % 12;
        // Each tone is placed at or above low in the same way; intervals of 12 or more go up
        // another octave, so an add9 ninth lies above the triad.
        int m = low + ((pc - low) % 12 + 12) % 12;
        if (iv >= 12) m += 12;
        tones.push_back(m);
    }
    std::sort(tones.begin(), tones.end());
    if (arpStep > 0) {
        // Up through two octaves and back down.
        std::vector<int> run = tones;
        for (int m : tones) run.push_back(m + 12);
        // Walks back down without repeating the top or bottom note. For {60,64,67}: 60 64 67 72 76
        // 79 76 72 67 64, so the cycle flows on into 60.
        for (size_t r = run.size() - 1; r-- > 1;) run.push_back(run[r]);
        Figure(run, arpStep, at, len, notes);
        return;
    }
    // With neither bass nor arp set, the whole chord is one note held for len steps.
    Note n;
    n.start = at;
    n.len = len;
    n.chord = true;
    n.midi = tones;
    notes.push_back(n);
}

// A tone line: notes and chords with optional :length (kept for the next ones), r rests, - ties.
bool ParseToneLine(std::istringstream& words, const Instrument& ins, std::vector<Note>& notes,
                   double& at, int lineNo, std::string* error) {
    std::string tok;
    // Each line starts at 4 steps, a quarter of a 16-step bar. A :length changes it for that token
    // and the ones after it on the same line.
    double len = 4;
    while (words >> tok) {
        if (tok == "|") continue;
        std::string name = tok;
        size_t colon = tok.find(':');
        if (colon != std::string::npos) {
            name = tok.substr(0, colon);
            try {
                len = std::stod(tok.substr(colon + 1));
            } catch (...) {
                return Fail(error, lineNo, "bad length in " + tok);
            }
            if (len <= 0) return Fail(error, lineNo, "bad length in " + tok);
        }
        // A tie lengthens the voice's last note, which may come from an earlier line of the part;
        // after a bass or arp chord, only the last figure note grows.
        if (name == "-") {
            if (notes.empty()) return Fail(error, lineNo, "tie with no note");
            notes.back().len += len;
        } else if (name != "r") {
            int root;
            std::vector<int> intervals;
            const int midi = ParseNote(name);
            if (midi >= 0) {
                Note n;
                n.start = at;
                n.len = len;
                n.midi.push_back(midi);
                notes.push_back(n);
            } else if (ParseChord(name, root, intervals)) {
                ChordNotes(ins, root, intervals, at, len, notes);
            } else {
                return Fail(error, lineNo, "bad note " + tok);
            }
        }
        // Notes, rests and ties all advance the position by the current length.
        at += len;
    }
    return true;
}

// A line inside a part: one voice's drum steps or notes, appended to what it has.
bool ParseVoiceLine(const std::string& voice, std::istringstream& words, const Song& song,
                    Part& part, int lineNo, std::string* error) {
    auto it = song.inst.find(voice);
    if (it == song.inst.end()) return Fail(error, lineNo, "unknown voice " + voice);
    // The first line for a voice creates its note list and a zero length; later lines in the same
    // part continue where it ended.
    auto& notes = part.voices[voice];
    double& at = part.lengths[voice];
    if (IsDrum(it->second.kind)) return ParseDrumSteps(words, notes, at, lineNo, error);
    return ParseToneLine(words, it->second, notes, at, lineNo, error);
}

bool ParseInstrument(std::istringstream& words, Song& song, int lineNo, std::string* error) {
    std::string name, kv;
    Instrument inst;
    // Expects a name and a kind, then key=value words; any word without '=' or with a non-numeric
    // value fails the line.
    if (!(words >> name >> inst.kind)) return Fail(error, lineNo, "inst needs a name and a kind");
    while (words >> kv) {
        size_t eq = kv.find('=');
        if (eq == std::string::npos) return Fail(error, lineNo, "bad setting " + kv);
        try {
            inst.p[kv.substr(0, eq)] = std::stod(kv.substr(eq + 1));
        } catch (...) {
            return Fail(error, lineNo, "bad setting " + kv);
        }
    }
    song.inst[name] = inst;
    song.instOrder.push_back(name);
    return true;
}

// A line outside parts; "part" opens one (part and partName).
bool ParseDirective(const std::string& head, std::istringstream& words, Song& song, Part*& part,
                    std::string& partName, int lineNo, std::string* error) {
    if (head == "tempo") words >> song.tempo;
    else if (head == "loop") song.loop = true;
    else if (head == "swing") words >> song.swing;
    else if (head == "echo") words >> song.echoBeats >> song.echoFb >> song.echoWet;
    else if (head == "reverb") words >> song.reverb;
    else if (head == "tail") words >> song.tail;
    else if (head == "peak") words >> song.peak;
    else if (head == "inst") return ParseInstrument(words, song, lineNo, error);
    else if (head == "part") {
        int bars = 0;
        // Each bar is 16 steps. Naming a part that already exists resets its step count but keeps
        // its voices.
        if (!(words >> partName >> bars) || bars <= 0)
            return Fail(error, lineNo, "part needs a name and bars");
        part = &song.parts[partName];
        part->steps = bars * 16;
    } else if (head == "song") {
        std::string name;
        while (words >> name) {
            // Only parts opened on earlier lines can be named; several song lines append to one
            // order.
            if (!song.parts.count(name)) return Fail(error, lineNo, "unknown part " + name);
            song.order.push_back(name);
        }
    } else {
        return Fail(error, lineNo, "unknown directive " + head);
    }
    return true;
}

// Lines shorter than their part repeat; they must divide it evenly.
bool RepeatShortLines(Song& song, std::string* error) {
    for (auto& [name, p] : song.parts) {
        for (auto& [voice, notes] : p.voices) {
            const double len = p.lengths[voice];
            // Voices with no written steps are skipped.
            if (len <= 0) continue;
            const double reps = p.steps / len;
            // reps must be a whole number of at least 1: a 16-step line in a 32-step part plays
            // twice, while a 24-step line or a line longer than the part fails.
            if (std::fabs(reps - std::round(reps)) > 1e-9 || reps < 1)
                return Fail(error, 0,
                            "part " + name + ": voice " + voice + " has " + std::to_string(len) +
                                " steps, not a divisor of " + std::to_string(p.steps));
            const size_t once = notes.size();
            // Only the notes written once are copied, shifted by r * len, so the copies never get
            // copied again.
            for (int r = 1; r < static_cast<int>(std::lround(reps)); ++r)
                for (size_t i = 0; i < once; ++i) {
                    Note n = notes[i];
                    n.start += r * len;
                    notes.push_back(n);
                }
        }
    }
    return true;
}

bool Parse(const std::string& text, Song& song, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    Part* part = nullptr;
    std::string partName;
    while (std::getline(in, raw)) {
        ++lineNo;
        StripComment(raw);
        std::istringstream words(raw);
        std::string head;
        // Blank lines and lines holding only a comment are skipped.
        if (!(words >> head)) continue;
        // Inside a part, "end" closes it and every other first word is taken as a voice name.
        if (part && head == "end") {
            part = nullptr;
        } else if (part) {
            if (!ParseVoiceLine(head, words, song, *part, lineNo, error)) return false;
        } else if (!ParseDirective(head, words, song, part, partName, lineNo, error)) {
            return false;
        }
    }
    if (part) return Fail(error, lineNo, "part " + partName + " has no end");
    if (song.order.empty()) return Fail(error, lineNo, "no song line");
    return RepeatShortLines(song, error);
}

void RenderTone(const Instrument& inst, const Note& note, double startSec, double stepSec,
                Buffer& dry, Buffer& send) {
    // The note is held for its steps times the gate fraction; the release r sounds after that.
    const double gate = note.len * stepSec * inst.Get("gate", 0.9);
    const double a = inst.Get("a", 0.005), d = inst.Get("d", 0.2), s = inst.Get("s", 0.6),
                 r = inst.Get("r", 0.1);
    const double vol = inst.Get("vol", 0.2) * note.vel;
    const double vib = inst.Get("vib", 0), detune = inst.Get("detune", 0);
    const double cutoff = inst.Get("cutoff", 0), fenv = inst.Get("fenv", 0), q = inst.Get("q", 0.7);
    const double sendAmt = inst.Get("send", 0);
    const int octave = static_cast<int>(inst.Get("octave", 0));
    Wave wave = Wave::Square;
    if (inst.kind == "sine") wave = Wave::Sine;
    else if (inst.kind == "tri") wave = Wave::Triangle;
    else if (inst.kind == "saw") wave = Wave::Saw;
    const float duty = static_cast<float>(inst.Get("duty", 0.5));

    const size_t start = static_cast<size_t>(startSec * kRate);
    // Dry and send are grown together to cover the gate plus the release, so both stay the same
    // length.
    const size_t n = static_cast<size_t>((gate + r) * kRate) + 1;
    if (dry.size() < start + n) {
        dry.resize(start + n, 0.0f);
        send.resize(start + n, 0.0f);
    }
    // Chord tones are scaled by 1/sqrt(count), so each tone of a triad sounds at about 0.577.
    const float chordScale = 1.0f / std::sqrt(static_cast<float>(note.midi.size()));
    for (size_t k = 0; k < note.midi.size(); ++k) {
        const double hz = NoteHz(note.midi[k] + 12 * octave);
        // Each chord tone gets its own seeds; o2 sounds only with detune, which is given in cents.
        Osc o1(wave, duty, 7 + static_cast<uint32_t>(k)),
            o2(wave, duty, 11 + static_cast<uint32_t>(k));
        Svf filter;
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double f = hz;
            // Vibrato starts 0.12 s into the note at 5.5 Hz, its depth in semitones ramping to
            // full over 0.25 s.
            if (vib > 0 && t > 0.12)
                f *= std::pow(2.0, vib / 12.0 * std::sin(2 * kPi * 5.5 * (t - 0.12)) *
                                       std::min(1.0, (t - 0.12) * 4));
            double v = o1.Next(f);
            if (detune > 0) v = 0.5 * (v + o2.Next(f * std::pow(2.0, detune / 1200.0)));
            if (cutoff > 0) {
                // The cutoff starts (1 + fenv) times higher and falls back as exp(-10t); the
                // filter is reset every sample for this.
                filter.Set(cutoff * (1 + fenv * std::exp(-t * 10)), q);
                v = filter.Low(static_cast<float>(v));
            }
            const float out = static_cast<float>(v * vol * Adsr(t, gate, a, d, s, r)) * chordScale;
            dry[start + i] += out;
            send[start + i] += out * static_cast<float>(sendAmt);
        }
    }
}

void RenderDrum(const Instrument& inst, const Note& note, double startSec, Buffer& dry,
                Buffer& send, uint32_t seed) {
    const size_t start = static_cast<size_t>(startSec * kRate);
    const float vol = static_cast<float>(inst.Get("vol", 0.3)) * note.vel;
    // Each hit is drawn into its own buffer from sample 0, then added at start.
    Buffer hit;
    if (inst.kind == "kick") Kick(hit, 0, vol);
    else if (inst.kind == "snare") Snare(hit, 0, vol, seed);
    else if (inst.kind == "hat") HiHat(hit, 0, vol, inst.Get("decay", 0.035), seed);
    else if (inst.kind == "ohat") HiHat(hit, 0, vol, inst.Get("decay", 0.2), seed);
    else if (inst.kind == "crash") Crash(hit, 0, vol, seed);
    else if (inst.kind == "tom") Tom(hit, 0, vol, inst.Get("hz", 120));
    if (dry.size() < start + hit.size()) {
        dry.resize(start + hit.size(), 0.0f);
        send.resize(start + hit.size(), 0.0f);
    }
    const float sendAmt = static_cast<float>(inst.Get("send", 0));
    for (size_t i = 0; i < hit.size(); ++i) {
        dry[start + i] += hit[i];
        send[start + i] += hit[i] * sendAmt;
    }
}

void RemoveDc(Buffer& b) {
    double mean = 0;
    for (float v : b) mean += v;
    // The max keeps an empty buffer from dividing by zero.
    mean /= std::max<size_t>(1, b.size());
    for (float& v : b) v -= static_cast<float>(mean);
}

}  // namespace

bool RenderSong(const std::string& text, Buffer& out, std::string* error) {
    Song song;
    if (!Parse(text, song, error)) return false;
    // One step is a sixteenth note: tempo 120 gives 60/120/4 = 0.125 s.
    const double stepSec = 60.0 / song.tempo / 4.0;
    double totalSteps = 0;
    for (const auto& name : song.order) totalSteps += song.parts[name].steps;
    const size_t length = static_cast<size_t>(std::llround(totalSteps * stepSec * kRate));
    // length is the exact song length in samples; full adds tail seconds for sound that rings past
    // the end.
    const size_t full = length + static_cast<size_t>(song.tail * kRate);
    Buffer dry(full, 0.0f), send(full, 0.0f);

    double offset = 0;
    // The seed goes up with every drum hit across the song, so hits differ from one another yet
    // every run gives the same output.
    uint32_t seed = 1;
    for (const auto& name : song.order) {
        const Part& part = song.parts[name];
        for (const auto& voice : song.instOrder) {
            auto it = part.voices.find(voice);
            if (it == part.voices.end()) continue;
            const Instrument& inst = song.inst[voice];
            for (const Note& note : it->second) {
                double step = offset + note.start;
                // Only notes on odd steps within their part are delayed, by swing steps: swing 0.3
                // at tempo 120 moves them 0.0375 s.
                if (std::fmod(note.start, 2.0) == 1.0) step += song.swing;
                const double at = step * stepSec;
                if (IsDrum(inst.kind)) RenderDrum(inst, note, at, dry, send, seed++);
                else RenderTone(inst, note, at, stepSec, dry, send);
            }
        }
        offset += part.steps;
    }
    // Releases past the end may have grown dry; this ensures at least full samples and matches
    // send to dry.
    dry.resize(std::max(dry.size(), full), 0.0f);
    send.resize(dry.size(), 0.0f);
    if (song.echoWet > 0) {
        Buffer wet = send;
        // Echo adds repeats to a copy of send, here echoBeats beats apart (0.75 at tempo 120 is
        // 0.375 s). Subtracting send then leaves only the repeats, which echoWet scales into dry.
        Echo(wet, song.echoBeats * 60.0 / song.tempo, static_cast<float>(song.echoFb), 1.0f);
        for (size_t i = 0; i < dry.size(); ++i)
            dry[i] += static_cast<float>(song.echoWet) * (wet[i] - send[i]);
    }
    if (song.reverb > 0) {
        Buffer room = send;
        // Reverb is mixed the same way: the room's wet part alone is scaled by reverb and added to
        // dry.
        Reverb(room, 1.0f, 1.0f);
        for (size_t i = 0; i < dry.size(); ++i)
            dry[i] += static_cast<float>(song.reverb) * (room[i] - send[i]);
    }
    if (song.loop) {
        // Everything that rings past the loop's end sounds again over its start.
        for (size_t i = length; i < dry.size(); ++i) dry[(i - length) % length] += dry[i];
        dry.resize(length);
        RemoveDc(dry);
    } else {
        RemoveDc(dry);
        size_t end = dry.size();
        while (end > length && std::fabs(dry[end - 1]) < 1e-4f) --end;
        dry.resize(end);
        FadeEdges(dry, 0.0, 0.05);
    }
    // Scales the result so its loudest sample reaches the song's peak setting.
    Normalize(dry, song.peak);
    out = std::move(dry);
    return true;
}

}  // namespace soundgen
