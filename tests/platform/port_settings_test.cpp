/*
 * Tests for the port settings text form, its file handling and its read-modify-write update.
 * Format writes one key=value line per set field, so a default value writes nothing. Parse reads
 * such text line by line, and a later line overrides an earlier one. Any line it cannot take
 * leaves its field at the default. Save and Load carry the same text through a file, and Update
 * loads, changes and saves again.
 */
#include "platform/port_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using port_settings::PortSettings;

// Settings with every window field set; a negative X such as -20 is written with its sign, so
// X=-20 and Y=80 become "-20+80" after "960x720".
PortSettings Full() {
    PortSettings s;
    s.mode = PortSettings::Mode::Window;
    s.hasWindow = s.hasPlace = true;
    s.windowW = 960;
    s.windowH = 720;
    s.windowX = -20;
    s.windowY = 80;
    s.integerScale = 1;
    return s;
}

TEST(PortSettings, RoundTripsThroughTextAndFile) {
    const PortSettings s = Full();
    EXPECT_EQ(port_settings::Format(s), "mode=window\nwindow=960x720-20+80\ninteger_scale=1\n");
    EXPECT_EQ(port_settings::Parse(port_settings::Format(s)), s);

    // A size with no place (hasPlace stays false), and integerScale 0: a real value that must
    // survive, unlike the unset -1.
    PortSettings centred;
    centred.mode = PortSettings::Mode::FullScreen;
    centred.hasWindow = true;
    centred.windowW = 640;
    centred.windowH = 480;
    centred.integerScale = 0;
    EXPECT_EQ(port_settings::Parse(port_settings::Format(centred)), centred);
    EXPECT_EQ(port_settings::Parse(port_settings::Format(PortSettings{})), PortSettings{});

    // mkdtemp replaces the trailing XXXXXX in place and creates the directory, so each run gets
    // its own folder.
    char tmpl[] = "/tmp/aerotussle-port-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    // Two directory levels below the new folder do not exist yet, so this Save passing shows that
    // Save creates them.
    const std::string path = root + "/made/here/port.cfg";
    std::string error;
    ASSERT_TRUE(port_settings::Save(path, s, &error)) << error;
    EXPECT_EQ(port_settings::Load(path), s);
    ASSERT_TRUE(port_settings::Save(path, centred, &error)) << error;
    // Fields set in s but not in centred, such as the place, must not survive the second Save.
    EXPECT_EQ(port_settings::Load(path), centred) << "replaced whole";
    // Removes the whole temporary tree through the shell, including the made/here directories.
    std::system(("rm -rf " + root).c_str());
}

// Each bad line is skipped on its own; the good lines around it still count.
TEST(PortSettings, BadLinesLeaveTheirSettingUnset) {
    const PortSettings good = Full();
    const std::string goodText = port_settings::Format(good);
    // Each case feeds one text to Parse; expected is the whole result, so a bad line that changed
    // any field would fail.
    const struct {
        const char* what;
        std::string text;
        PortSettings expected;
    } cases[] = {
        {"empty", "", PortSettings{}},
        {"comments, blanks, spaces, CRLF",
         "# mine\n\n  mode = window \r\nwindow=960x720-20+80\r\ninteger_scale=1", good},
        {"unknown keys and values",
         "colour=blue\nmode=maximised\ninteger_scale=2\nwindow=big\n" + goodText, good},
        {"later line wins", "mode=fullscreen\n" + goodText, good},
        {"zero size", goodText + "window=0x720\n", good},
        {"huge size", goodText + "window=99999999999999999999x720\n", good},
        {"negative size", goodText + "window=-960x720\n", good},
        {"half a place", goodText + "window=960x720+5\n", good},
        {"trailing junk", goodText + "window=960x720+5+5px\n", good},
        {"no equals sign", goodText + "mode window\n", good},
        {"truncated", goodText.substr(0, goodText.size() - 3),
         [&] {
             // goodText ends "integer_scale=1\n", so dropping 3 characters leaves "integer_scale"
             // with no "=1".
             PortSettings p = good;
             p.integerScale = -1;  // "integer_scale" without its value
             return p;
         }()},
        {"binary", std::string("\0\xff\x01mode=\xfe\n", 10) + goodText + std::string("\0\0", 2),
         good},
        {"overlong line", "mode=" + std::string(5000, 'w') + "\n" + goodText, good},
    };
    // SCOPED_TRACE labels any failure with the case's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(port_settings::Parse(c.text), c.expected);
    }
}

// ---- Seats and bound keys ----

constexpr const char* kGuid = "03000000341200000a00000000010000";

// Seats 0 to 3 are written as seat.1 to seat.4. keys[0][5] is written as "key.1.second" and
// keys[1][4] as "key.2.flap". A pad seat holds its kind, a 32-digit GUID, an index and a name.
PortSettings Seated() {
    using Seat = PortSettings::Seat;
    PortSettings s;
    s.seats[0] = {Seat::Kind::None, "", 0, ""};
    s.seats[1] = {Seat::Kind::Pad, kGuid, 2, "Twin Pad (wired)"};
    s.seats[2] = {Seat::Kind::Mouse, "", 0, ""};
    s.seats[3] = {Seat::Kind::Joystick, "", 0, ""};
    s.keys[0][5] = "Z";
    s.keys[1][4] = "Keypad 1";
    return s;
}

TEST(PortSettings, SeatAndKeyLinesRoundTrip) {
    const std::string text = std::string("seat.1=none\nseat.2=pad:") + kGuid +
                             "/2 Twin Pad (wired)\nseat.3=mouse\nseat.4=joystick\n"
                             "key.1.second=Z\nkey.2.flap=Keypad 1\n";
    // Format writes the seats in order, then the keys; mode and window lines are absent because
    // they are unset here.
    EXPECT_EQ(port_settings::Format(Seated()), text);
    EXPECT_EQ(port_settings::Parse(text), Seated());
    PortSettings both = Seated();
    both.mode = PortSettings::Mode::Window;
    EXPECT_EQ(port_settings::Parse(port_settings::Format(both)), both);

    // Written otherwise, read the same: upper-case digits, index 0 spelt out, spaces.
    PortSettings pad;
    // The parsed GUID is compared with the lower-case kGuid, so Parse lowers upper-case hex
    // digits. With nothing after "/0" the name stays empty and trailing spaces are dropped.
    pad.seats[3] = {PortSettings::Seat::Kind::Pad, kGuid, 0, ""};
    pad.keys[0][0] = "Left Ctrl";
    EXPECT_EQ(port_settings::Parse("seat.4 = pad:03000000341200000A00000000010000/0  \n"
                                   "key.1.up =  Left Ctrl \n"),
              pad);
}

TEST(PortSettings, BadSeatAndKeyLinesAreSkipped) {
    const PortSettings good = Seated();
    const std::string goodText = port_settings::Format(good);
    const std::string guid = kGuid;
    // "seat.1=mouse" and "seat.3=joystick" are refused, while the good text holds seat.3=mouse and
    // seat.4=joystick, so these kinds are taken only on those seats.
    for (const std::string& bad :
         std::vector<std::string>{"seat.0=none",
                                  "seat.5=none",
                                  "seat.12=none",
                                  "seat.=none",
                                  "seat.1=mouse",
                                  "seat.4=keyboard",
                                  "seat.3=joystick",
                                  "seat.2=pads",
                                  "seat.2=",
                                  "seat.2=pad:" + guid.substr(1),        // 31 digits
                                  "seat.2=pad:" + guid.substr(1) + "g",  // not hex
                                  "seat.2=pad:" + guid + "/16",          // index too high
                                  "seat.2=pad:" + guid + "/x",
                                  "seat.2=pad:" + guid + "0",  // 33 digits
                                  "seat.2=pad:" + guid + "/1x",
                                  "seat.2=pad:" + guid + " " + std::string(65, 'n'),
                                  "seat.2=pad:" + guid + " bell\x07",
                                  "key.3.up=Z",
                                  "key.0.up=Z",
                                  "key.1.jump=Z",
                                  "key.1.=Z",
                                  "key1.up=Z",
                                  "key.1.up=",
                                  "key.1.up=" + std::string(33, 'k'),
                                  "key.1.up=\x7f",
                                  "key.1.up.=Z",
                                  "key.11.up=Z"}) {
        SCOPED_TRACE(bad);
        // The bad line comes after the good one for the same key, so had it been accepted it would
        // have won; equality with good shows it was skipped.
        EXPECT_EQ(port_settings::Parse(goodText + bad + "\n"), good);
    }
}

TEST(PortSettings, MissingHugeAndUnwritableFiles) {
    EXPECT_EQ(port_settings::Load("/nonexistent/port.cfg"), PortSettings{});
    EXPECT_EQ(port_settings::Load(""), PortSettings{});

    char tmpl[] = "/tmp/aerotussle-port-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    // Settings first, then megabytes of junk: read up to the limit, never past it.
    {
        std::ofstream f(root + "/huge.cfg", std::ios::binary);
        f << port_settings::Format(Full());
        // 1 << 20 is 1,048,576 bytes, written 8 times: about 8 MiB after the settings, all on one
        // line with no '='.
        const std::string junk(1 << 20, 'x');
        for (int i = 0; i < 8; ++i) f << junk;
    }
    // Only the settings at the front must be read back, however large the file.
    EXPECT_EQ(port_settings::Load(root + "/huge.cfg"), Full());
    // A folder where the file should be, and a pipe, which is never waited on.
    ASSERT_EQ(mkdir((root + "/dir.cfg").c_str(), 0755), 0);
    EXPECT_EQ(port_settings::Load(root + "/dir.cfg"), PortSettings{});
    // An ordinary open of a FIFO for reading blocks until a writer appears, so this returning at
    // all shows that Load does not hang on it.
    ASSERT_EQ(mkfifo((root + "/pipe.cfg").c_str(), 0644), 0);
    EXPECT_EQ(port_settings::Load(root + "/pipe.cfg"), PortSettings{});
    std::string error;
    // Save to a path that is a directory must fail and say why in error.
    EXPECT_FALSE(port_settings::Save(root + "/dir.cfg", Full(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(port_settings::Save("", Full(), &error));
    std::system(("rm -rf " + root).c_str());
}

// The setup overlay's options: volumes in percent, calmer flashes on or off.
TEST(PortSettings, OverlayOptionsRoundTripAndBadValuesAreSkipped) {
    PortSettings s = Full();
    s.musicVolume = 0;
    s.effectsVolume = 70;
    s.calmFlashes = 1;
    const std::string text = port_settings::Format(s);
    EXPECT_EQ(text,
              "mode=window\nwindow=960x720-20+80\ninteger_scale=1\nmusic_volume=0\n"
              "effects_volume=70\ncalm_flashes=1\n");
    EXPECT_EQ(port_settings::Parse(text), s);
    PortSettings hundred;
    hundred.musicVolume = hundred.effectsVolume = 100;
    hundred.calmFlashes = 0;
    EXPECT_EQ(port_settings::Parse(port_settings::Format(hundred)), hundred);

    // -1 in a column means that field stays unset after the line.
    const struct {
        const char* line;
        int music, effects, calm;
    } cases[] = {
        {"music_volume=101", -1, -1, -1},
        {"music_volume=-5", -1, -1, -1},
        {"music_volume=50%", -1, -1, -1},
        {"music_volume=", -1, -1, -1},
        {"music_volume=0x10", -1, -1, -1},
        {"effects_volume=1e2", -1, -1, -1},
        {"effects_volume=99999999999999999999", -1, -1, -1},
        {"calm_flashes=2", -1, -1, -1},
        {"calm_flashes=yes", -1, -1, -1},
        {"calm_flashes=", -1, -1, -1},
        {" music_volume = 040 ", 40, -1, -1},
        {"effects_volume=100\r", -1, 100, -1},
        {"calm_flashes=0", -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The valid mode line after each case shows that a refused line does not stop the parse.
        const PortSettings p = port_settings::Parse(std::string(c.line) + "\nmode=window\n");
        EXPECT_EQ(p.musicVolume, c.music);
        EXPECT_EQ(p.effectsVolume, c.effects);
        EXPECT_EQ(p.calmFlashes, c.calm);
        EXPECT_EQ(p.mode, PortSettings::Mode::Window) << "the next line still counts";
    }
}

// Each writer changes its own settings and keeps what the file holds of the others.
TEST(PortSettings, UpdateKeepsWhatItDoesNotChange) {
    char tmpl[] = "/tmp/aerotussle-port-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    const std::string path = root + "/port.cfg";
    std::string error;
    ASSERT_TRUE(port_settings::Save(path, Full(), &error)) << error;
    // Each Update reads the file as it is now, so the second one sees the music volume the first
    // one wrote.
    ASSERT_TRUE(port_settings::Update(
        path, [](PortSettings& s) { s.musicVolume = 30; }, &error))
        << error;
    ASSERT_TRUE(port_settings::Update(
        path, [](PortSettings& s) { s.mode = PortSettings::Mode::FullScreen; }, &error))
        << error;
    PortSettings expected = Full();
    expected.musicVolume = 30;
    expected.mode = PortSettings::Mode::FullScreen;
    EXPECT_EQ(port_settings::Load(path), expected);
    // On a file that does not exist Update starts from the defaults, so only the one field it sets
    // is written.
    ASSERT_TRUE(port_settings::Update(
        root + "/new.cfg", [](PortSettings& s) { s.calmFlashes = 1; }, &error))
        << error;
    EXPECT_EQ(port_settings::Format(port_settings::Load(root + "/new.cfg")), "calm_flashes=1\n");
    // An empty path fails even when the change does nothing.
    EXPECT_FALSE(port_settings::Update(
        "", [](PortSettings&) {}, &error));
    std::system(("rm -rf " + root).c_str());
}

// The file is written as the settings file is: never through a link planted at its temporary
// name, and the temporary files a stopped run left behind go once they are a minute old.
TEST(PortSettings, SaveNeverWritesThroughALinkAndClearsLeftovers) {
    char tmpl[] = "/tmp/aerotussle-port-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    const std::string path = root + "/port.cfg", victim = root + "/victim";
    std::ofstream(victim) << "precious";
    // Plants a symlink at the temporary name Save uses for this process: the target path plus
    // ".tmp" and the pid.
    ASSERT_EQ(symlink(victim.c_str(), (path + ".tmp" + std::to_string(getpid())).c_str()), 0);
    // Two leftovers named as other processes' temporary files; only the stale one is made old.
    const std::string stale = path + ".tmp999999", fresh = path + ".tmp999998";
    std::ofstream(stale) << "mode=window\n";
    std::ofstream(fresh) << "mode=window\n";
    // Both the access and the modification time are set to 1000000000 seconds after the epoch, far
    // more than a minute ago; fresh keeps the current time.
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, stale.c_str(), longAgo, 0);

    std::string error;
    ASSERT_TRUE(port_settings::Save(path, Full(), &error)) << error;
    EXPECT_EQ(port_settings::Load(path), Full());
    std::ifstream in(victim);
    // The link target still holds its text, so Save did not write through the link.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    struct stat st {};
    // lstat does not follow links, so this checks that the planted link itself is gone.
    EXPECT_NE(lstat((path + ".tmp" + std::to_string(getpid())).c_str(), &st), 0);
    EXPECT_NE(lstat(stale.c_str(), &st), 0) << "a minute old: removed";
    EXPECT_EQ(lstat(fresh.c_str(), &st), 0) << "maybe another copy's, writing now";
    std::system(("rm -rf " + root).c_str());
}

}  // namespace
