// Display set-up and teardown, presenting, handles, surface data and timing.
#include <cmath>
#include <functional>

#include "lumablit_diag.h"
#include "support.h"

using namespace lbtest;

namespace {

using DisplaySetup = Library;

// A first argument of 0 fails silently; once a display is up, a second ddInit is refused, also
// silently, and the first 640 x 480 display stays.
TEST_F(DisplaySetup, InitRefusals) {
    EXPECT_EQ(ddInit(0, 640, 480, 5), 0);
    EXPECT_TRUE(gLog.boxes.empty());
    ASSERT_EQ(ddInit(1, 640, 480, 5), 1);
    EXPECT_EQ(ddInit(1, 320, 200, 0), 0);
    EXPECT_TRUE(gLog.boxes.empty());
    EXPECT_EQ(ddGetWidth(0), 640);
    EXPECT_EQ(ddGetHeight(0), 480);
}

// Full-screen set-up hides the cursor once and disables the window; ddQuit undoes both. A second
// quit still returns 1 but makes no enable call, so the count stays at 2.
TEST_F(DisplaySetup, FullScreenHidesCursorAndDisablesWindowUntilQuit) {
    ASSERT_EQ(ddInit(7, 640, 480, 5), 1);
    EXPECT_EQ(gLog.cursorCount, -1);
    EXPECT_EQ(gLog.lastEnable, 0);
    EXPECT_EQ(ddQuit(), 1);
    EXPECT_EQ(gLog.cursorCount, 0);
    EXPECT_EQ(gLog.lastEnable, 1);
    EXPECT_EQ(ddQuit(), 1);
    EXPECT_EQ(gLog.cursorCount, 0) << "a second quit must not show the cursor again";
    EXPECT_EQ(gLog.enableCalls, 2);
}

// A width of 0 makes the mode switch fail; the box names the call, the cursor and window are
// restored, no back surface is left, and a later ddInit works.
TEST_F(DisplaySetup, FailedModeSwitchShowsTheErrorBoxAndUndoes) {
    EXPECT_EQ(ddInit(7, 0, 480, 1), 0);
    ASSERT_EQ(gLog.boxes.size(), 1u);
    EXPECT_EQ(gLog.boxes[0].first, "Error in SetDisplayMode\nTry 640 x 480; 8 bits");
    EXPECT_EQ(gLog.boxes[0].second, "Lumablit.Dll");
    EXPECT_EQ(gLog.cursorCount, 0);
    EXPECT_EQ(gLog.lastEnable, 1);
    EXPECT_NE(ddError(), 0);
    EXPECT_EQ(ddGetBackSurface(), 0);
    EXPECT_EQ(ddInit(7, 640, 480, 5), 1) << "can be set up again";
}

// A host with windows that does not know the one given: no display, and the error box, in
// both modes. A host without windows (the fixture's) gets the memory display.
TEST_F(DisplaySetup, AWindowTheHostDoesNotKnowFailsWithTheErrorBox) {
    LumablitHost host = RecordingHost();
    // Returning null for every id makes a host that has windows but knows none of them.
    host.sdlWindow = [](int32_t) -> void* { return nullptr; };
    ddSetHost(&host);
    for (const int32_t flags : {5, 0}) {
        SCOPED_TRACE(flags);
        gLog.boxes.clear();
        EXPECT_EQ(ddInit(7, 640, 480, flags), 0);
        ASSERT_EQ(gLog.boxes.size(), 1u);
        EXPECT_EQ(gLog.boxes[0].first, "Error in SetCooperativeLevel");
        EXPECT_EQ(gLog.boxes[0].second, "Lumablit.Dll");
        // ddError reports only the low 16 bits of the code.
        EXPECT_EQ(ddError(), LUMABLIT_ERR_INVALIDPARAMS & 0xFFFF);
        EXPECT_EQ(gLog.cursorCount, 0);
        EXPECT_EQ(ddGetBackSurface(), 0);
        EXPECT_EQ(ddGetPrimarySurface(), 0);
        EXPECT_EQ(ddFillRect(0, 0, 0, 1, 1, 1), 0);
    }
    // An unchanged RecordingHost is the windowless kind, which gets the memory display.
    const LumablitHost windowless = RecordingHost();
    ddSetHost(&windowless);
    gLog.boxes.clear();
    EXPECT_EQ(ddInit(7, 640, 480, 5), 1);
    EXPECT_TRUE(gLog.boxes.empty());
}

// Depths other than 8, 16, 24 and 32 are stored as 8 here, except 0x10020, which is stored as 32.
TEST_F(DisplaySetup, BitDepthSetting) {
    const struct {
        int32_t set, stored;
    } cases[] = {{15, 8}, {16, 16}, {24, 24}, {32, 32}, {8, 8}, {0x10020, 32}, {-1, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(ddSetBitDepth(c.set), 1);
        ASSERT_EQ(ddInit(1, 16, 16, 1), 1);
        EXPECT_EQ(ddGetSurfaceBitCount(), c.stored);
        const int32_t s = ddCreateSurface(4, 4);
        std::vector<uint8_t> px(4 * 4 * c.stored / 8);
        EXPECT_EQ(ddGetSurfaceData(px.data(), int32_t(px.size()), s), 1);
        // A buffer one byte larger than the surface is refused.
        EXPECT_EQ(ddGetSurfaceData(px.data(), int32_t(px.size()) + 1, s), 0);
        ddReleaseSurface(s);
        // Quit before the next case, because ddInit refuses while a display is up.
        ddQuit();
    }
}

TEST_F(DisplaySetup, WindowedModeHasNoFlip) {
    // Windowed mode leaves the cursor alone, uses the host's depth, refuses ddFlip and presents
    // through ddUpdateWindow; flags 1 allows ddFlip again.
    ASSERT_EQ(ddInit(1, 320, 200, 4), 1);  // bit 2 alone: windowed
    EXPECT_EQ(gLog.cursorCount, 0);
    EXPECT_EQ(ddGetWidth(0), 320);
    EXPECT_EQ(ddGetSurfaceBitCount(), GetBitsPixel());
    EXPECT_EQ(ddFlip(), 0);
    EXPECT_EQ(ddUpdateWindow(0), 1);
    ddQuit();
    ASSERT_EQ(ddInit(1, 320, 200, 1), 1);
    EXPECT_EQ(ddFlip(), 1);
}

// Before any display and after ddQuit, display calls return 0, while a surface the caller made
// still answers.
TEST_F(DisplaySetup, NothingWorksWithoutADisplay) {
    EXPECT_EQ(ddUpdateWindow(0), 0);
    ASSERT_EQ(ddInit(1, 640, 480, 5), 1);
    const int32_t s = ddCreateSurface(8, 8);
    ddQuit();
    EXPECT_EQ(ddUpdateWindow(0), 0);
    EXPECT_EQ(ddFillRect(0, 0, 0, 10, 10, 1), 0);
    EXPECT_EQ(ddBltFast(0, 0, 0, 8, 8, s, 0, 0, 0), 0);
    EXPECT_EQ(ddGetWidth(0), 0);
    EXPECT_EQ(ddCreateSurface(8, 8), 0);
    EXPECT_EQ(ddCreateDefPalette(), 0);
    EXPECT_EQ(ddGetPrimarySurface(), 0);
    EXPECT_EQ(ddWaitVBBegin(), 0);
    EXPECT_EQ(ddGetWidth(s), 8) << "the caller's surfaces outlive ddQuit";
    EXPECT_EQ(ddReleaseSurface(s), 1);
}

TEST_F(DisplaySetup, WindowMappingOnlyWhileADisplayIsUpAndOneToOneInMemory) {
    float px = -7, py = -7;
    int32_t wx = -7, wy = -7;
    EXPECT_EQ(ddWindowToPicture(10, 20, &px, &py), 0);
    EXPECT_EQ(ddPictureToWindow(10.5f, 20.5f, &wx, &wy), 0);
    EXPECT_EQ(px, -7);
    EXPECT_EQ(wx, -7) << "nothing written without a display";

    ASSERT_EQ(ddInit(1, 640, 480, 5), 1);
    EXPECT_EQ(ddWindowToPicture(10, 20, &px, &py), 1);
    EXPECT_EQ(px, 10.0f);
    EXPECT_EQ(py, 20.0f);
    EXPECT_EQ(ddWindowToPicture(-3, 700, &px, &py), 1);
    EXPECT_EQ(px, -3.0f) << "not clamped";
    EXPECT_EQ(py, 700.0f);
    EXPECT_EQ(ddPictureToWindow(10.5f, 20.5f, &wx, &wy), 1);
    EXPECT_EQ(wx, 10);
    EXPECT_EQ(wy, 20);
    // Picture to window rounds down: -0.5 gives -1, not 0, and 3e9, beyond int32, stays positive.
    EXPECT_EQ(ddPictureToWindow(-0.5f, 3e9f, &wx, &wy), 1);
    EXPECT_EQ(wx, -1);
    EXPECT_GT(wy, 0) << "a far point stays on its side";
    EXPECT_EQ(ddWindowToPicture(1, 1, nullptr, &py), 0);
    EXPECT_EQ(ddPictureToWindow(1, 1, &wx, nullptr), 0);
    // NaN has no window position and is refused, as are null outputs.
    EXPECT_EQ(ddPictureToWindow(std::nanf(""), 1, &wx, &wy), 0);

    ddQuit();
    EXPECT_EQ(ddWindowToPicture(10, 20, &px, &py), 0);
    EXPECT_EQ(ddPictureToWindow(10.5f, 20.5f, &wx, &wy), 0);
}

using Presenting = Display;

TEST_F(Presenting, FrameIsConvertedThroughThePaletteAtPresentation) {
    int32_t w = -1, h = -1;
    // With no presented frame, ddGetFrame returns 0.
    EXPECT_EQ(ddGetFrame(nullptr, 0, &w, &h), 0);
    std::vector<LumablitPaletteEntry> p = RampPalette();
    const int32_t pal = ddCreatePalette(p.data());
    ASSERT_EQ(ddSetPalette(0, pal), 1);
    ASSERT_EQ(ddClear(0, 0), 1);
    // Right and bottom are excluded, so only pixel (1, 0) gets 200, which is RGB bytes 3..5 in the
    // frame.
    ASSERT_EQ(ddFillRect(0, 1, 0, 2, 1, 200), 1);
    ASSERT_EQ(ddUpdateWindow(0), 1);
    EXPECT_EQ(gLog.presented, 1);

    const LumablitPaletteEntry red{255, 0, 0, 0};
    ASSERT_EQ(ddSetPaletteEntries(pal, 200, 1, &red), 1);  // after presenting: not in this frame
    std::vector<uint8_t> rgb(640 * 480 * 3);
    // A buffer one byte short is refused, but the width and height are still written.
    EXPECT_EQ(ddGetFrame(rgb.data(), int32_t(rgb.size()) - 1, &w, &h), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ASSERT_EQ(ddGetFrame(rgb.data(), int32_t(rgb.size()), &w, &h), 1);
    EXPECT_EQ((std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6)),
              (std::vector<uint8_t>{p[0].red, p[0].green, p[0].blue, p[200].red, p[200].green,
                                    p[200].blue}));

    // The entry changed after the first present shows in the second: pixel 1 is now red.
    ASSERT_EQ(ddAsyncUpdateWindow(0), 1);
    ASSERT_EQ(ddGetFrame(rgb.data(), int32_t(rgb.size()), &w, &h), 1);
    EXPECT_EQ((std::vector<uint8_t>(rgb.begin() + 3, rgb.begin() + 6)),
              (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(gLog.presented, 2);
    EXPECT_EQ(ReadPixels(ddGetPrimarySurface())[1], 200) << "presenting copies into the primary";
}

// The frame is read from the primary until the primary changes; then it is the kept copy.
TEST_F(Presenting, FrameStaysAsPresentedWhenThePrimaryChangesAfterwards) {
    std::vector<LumablitPaletteEntry> p = RampPalette();
    ASSERT_EQ(ddSetPalette(0, ddCreatePalette(p.data())), 1);
    // The frame presented shows 7; clearing the back to 9 afterwards gives the blit change a
    // different picture to copy.
    ASSERT_EQ(ddClear(0, 7), 1);
    ASSERT_EQ(ddAsyncUpdateWindow(0), 1);
    const std::vector<uint8_t> gray7 = {p[7].red, p[7].green, p[7].blue};
    auto firstPixel = [] {
        std::vector<uint8_t> rgb(640 * 480 * 3);
        int32_t w = 0, h = 0;
        EXPECT_EQ(ddGetFrame(rgb.data(), int32_t(rgb.size()), &w, &h), 1);
        return std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3);
    };
    const int32_t primary = ddGetPrimarySurface();
    const std::vector<uint8_t> nine(640, 9);
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"fill", [&] { ddFillRect(primary, 0, 0, 640, 480, 9); }},
        {"blit", [&] { ddBltFast(primary, 0, 0, 640, 480, ddGetBackSurface(), 0, 0, 0); }},
        {"data", [&] { ddSetSurfaceData(nine.data(), int32_t(nine.size()), primary); }},
        {"quit", [&] { ddQuit(); }},
    };
    ASSERT_EQ(ddClear(0, 9), 1);
    // Each change alters the primary or ends the display, yet the first pixel stays as presented.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(firstPixel(), gray7);
    }
}

using Handles = Display;

TEST_F(Handles, ReleaseRulesAndStaleHandles) {
    // The back and primary surfaces cannot be released; handle 0 returns 1 and still draws
    // afterwards.
    EXPECT_EQ(ddReleaseSurface(ddGetBackSurface()), 0);
    EXPECT_EQ(ddReleaseSurface(ddGetPrimarySurface()), 0);
    EXPECT_EQ(ddFillRect(0, 0, 0, 640, 480, 1), 1) << "back surface still usable";
    EXPECT_EQ(ddReleaseSurface(0), 1);

    const int32_t s = ddCreateSurface(16, 16);
    const int32_t pal = ddCreateDefPalette();
    ASSERT_NE(s, 0);
    EXPECT_NE(s, pal);
    EXPECT_EQ(ddReleaseSurface(s), 1);
    const int32_t reused = ddCreateSurface(16, 16);
    // After release, the old handle is refused everywhere, and ddColorEx reports -1 for it.
    EXPECT_NE(reused, s) << "a new surface never takes a released handle";
    EXPECT_EQ(ddReleaseSurface(s), 0);
    EXPECT_EQ(ddGetWidth(s), 0);
    EXPECT_EQ(ddBltFast(0, 0, 0, 16, 16, s, 0, 0, 0), 0);
    EXPECT_EQ(ddSetColorKey(s, 1), 0);
    EXPECT_EQ(ddColorEx(0, s), -1);
    EXPECT_EQ(ddGetWidth(pal), 0) << "a palette handle is not a surface";
    EXPECT_EQ(ddSetPalette(0, s), 0) << "a surface handle is not a palette";
    EXPECT_EQ(ddGetWidth(0x7FFFFFFF), 0);
    EXPECT_EQ(ddGetWidth(-5), 0);
}

// The slot of a released palette is handed out again and again, past every generation a
// handle can carry: the old handle names none of the palettes that come after it, so it can
// never release one still attached to the primary.
TEST_F(Handles, AReleasedHandleNeverNamesALaterObject) {
    const int32_t stale = ddCreateDefPalette();
    ASSERT_NE(stale, 0);
    ASSERT_EQ(ddReleasePalette(stale), 1);
    // The slot is checked through its low 20 bits.
    constexpr uint32_t kSlotBits = (1u << 20) - 1;  // the slot is in the low 20 bits
    const uint32_t slot = uint32_t(stale) & kSlotBits;
    int64_t round = 0;  // iterations between two uses of the slot
    int64_t reuses = 0;
    // The loop ends 4200 slot cycles after the first reuse, well past the 2046 reuses the final
    // check asks for.
    for (int64_t i = 1; round == 0 || i <= round * 4200; ++i) {
        const int32_t p = ddCreateDefPalette();
        ASSERT_GT(p, 0);
        ASSERT_EQ(ddSetPalette(0, p), 1);
        // Release returns 0 while the primary holds the palette; attaching the next palette
        // replaces it.
        ASSERT_EQ(ddReleasePalette(p), 0) << "the primary still holds it";
        if ((uint32_t(p) & kSlotBits) == slot) {
            ++reuses;
            if (round == 0) round = i;
        }
        // The stale handle must never equal a new one, never release one, and never move the
        // primary off p.
        if (p == stale || ddReleasePalette(stale) != 0 || ddGetPalette(0) != p) {
            ADD_FAILURE() << "the released handle names a later palette after " << reuses
                          << " reuses of its slot";
            break;
        }
        ASSERT_EQ(ddReleasePalette(p), 0) << "ddGetPalette took a reference";
        // Bounds the loop if the slot never comes round.
        ASSERT_LT(i, int64_t(1) << 24) << "the slot never came round again";
    }
    EXPECT_GE(reuses, 2046) << "the slot went through its generations";
    EXPECT_EQ(ddGetWidth(stale), 0);
}

// A discarded surface keeps its handle, size, key and palette; in between, every call takes
// it as no surface, and drawing from or onto it leaves the other surface untouched.
TEST_F(Handles, ADiscardedSurfaceKeepsItsHandleAndComesBackEmpty) {
    const int32_t s = PatternSurface(64, 32, [](int x, int y) { return 1 + (x + y) % 200; });
    ASSERT_EQ(ddSetColorKey(s, 7), 1);
    const int32_t pal = ddCreateDefPalette();
    ASSERT_EQ(ddSetPalette(s, pal), 1);
    ASSERT_EQ(ddReleasePalette(pal), 0) << "the surface holds it";
    // The live-object count before discarding, to show that discarding frees no handle and
    // releasing frees two.
    const int32_t objects = lumablitLiveObjects();
    ASSERT_EQ(ddClear(0, 3), 1);

    ASSERT_EQ(ddDiscardSurface(s), 1);
    EXPECT_EQ(ddDiscardSurface(s), 1) << "already discarded";
    EXPECT_EQ(lumablitLiveObjects(), objects) << "the handle is kept";
    const struct {
        const char* what;
        int32_t result;
    } calls[] = {
        {"width", ddGetWidth(s)},
        {"copy from it", ddBltFast(0, 0, 0, 64, 32, s, 0, 0, 0)},
        {"safe copy from it", ddSafeBltFast(0, 0, 0, 64, 32, 640, 480, s, 0, 0, 64, 32, 0)},
        {"copy onto it", ddBltFast(s, 0, 0, 64, 32, 0, 0, 0, 0)},
        {"fill it", ddFillRect(s, 0, 0, 64, 32, 9)},
        {"its key", ddGetColorKey(s) == 7},
        {"its data", ddGetSurfaceData(std::vector<uint8_t>(64 * 32).data(), 64 * 32, s)},
    };
    for (const auto& c : calls) EXPECT_EQ(c.result, 0) << c.what;
    EXPECT_EQ(ReadPixels(0), std::vector<uint8_t>(640 * 480, 3)) << "nothing was drawn";

    // A restore without bytes brings back the size, key and palette with zeroed pixels.
    ASSERT_EQ(ddRestoreSurface(s, nullptr, 0), 1);
    EXPECT_EQ(ddGetWidth(s), 64);
    EXPECT_EQ(ddGetHeight(s), 32);
    EXPECT_EQ(ddGetColorKey(s), 7);
    EXPECT_EQ(ddGetPalette(s), pal);
    EXPECT_EQ(ddReleasePalette(pal), 0) << "ddGetPalette took a reference";
    EXPECT_EQ(ReadPixels(s), std::vector<uint8_t>(64 * 32, 0)) << "empty, for the caller to fill";
    ASSERT_EQ(ddFillRect(s, 0, 0, 64, 32, 5), 1);
    // Restoring a surface that is not discarded returns 0 and keeps its pixels.
    EXPECT_EQ(ddRestoreSurface(s, nullptr, 0), 0) << "not discarded: its pixels stay";
    EXPECT_EQ(ReadPixels(s), std::vector<uint8_t>(64 * 32, 5));

    ASSERT_EQ(ddDiscardSurface(s), 1);
    // Releasing a discarded surface also drops the palette it held, so two objects go.
    EXPECT_EQ(ddReleaseSurface(s), 1) << "released while discarded";
    EXPECT_EQ(lumablitLiveObjects(), objects - 2) << "with the palette it held";
    EXPECT_EQ(ddRestoreSurface(s, nullptr, 0), 0);
    EXPECT_EQ(ddDiscardSurface(s), 0);
}

// Restored from a bitmap, a surface holds what ddCreateSurfaceFromBitmap made of it, and no
// handle is made on the way: the handles of everything made later stay as they were.
TEST_F(Handles, ARestoredSurfaceHoldsItsBitmapAgain) {
    ASSERT_EQ(ddSetPalette(0, ddCreatePalette(RampPalette().data())), 1);
    std::vector<uint8_t> indices(40 * 24);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i % 16);
    // Reversed, index n means display colour 15 - n, so the pixels come from colour matching
    // rather than the indices.
    std::vector<LumablitPaletteEntry> table;  // entries 0..15 of the display's, reversed
    for (int i = 15; i >= 0; --i) table.push_back(RampPalette()[i]);
    const std::vector<uint8_t> bmp = MakeBmp(40, 24, 4, indices, table);
    const int32_t bitmap = ddCreateBitmap(bmp.data(), int32_t(bmp.size()));
    const int32_t made = ddCreateSurfaceFromBitmap(bitmap);
    ddDeleteBitmap(bitmap);
    ASSERT_NE(made, 0);
    const std::vector<uint8_t> wanted = ReadPixels(made);

    // Fresh slots only from here on (a handle of generation 1): none is free.
    constexpr int kGenerationShift = 20;
    std::vector<int32_t> fill;
    // Creates 1 x 1 surfaces until one carries generation 1, so every later creation takes a fresh
    // slot.
    do fill.push_back(ddCreateSurface(1, 1));
    while (fill.back() >> kGenerationShift != 1);
    ASSERT_EQ(ddDiscardSurface(made), 1);
    const std::vector<uint8_t> wrongSize = MakeBmp(8, 8, 4, std::vector<uint8_t>(64), table);
    // A bitmap of another size is refused, and the surface stays discarded.
    EXPECT_EQ(ddRestoreSurface(made, wrongSize.data(), int32_t(wrongSize.size())), 0);
    EXPECT_EQ(ddGetWidth(made), 0) << "still discarded";
    ASSERT_EQ(ddRestoreSurface(made, bmp.data(), int32_t(bmp.size())), 1);
    EXPECT_EQ(ReadPixels(made), wanted);
    // A generation-1 handle next shows that the restore took no slot.
    const int32_t next = ddCreateSurface(1, 1);
    EXPECT_EQ(next >> kGenerationShift, 1) << "the restore took no slot";
    for (int32_t f : fill) ddReleaseSurface(f);
    ddReleaseSurface(next);
    ddReleaseSurface(made);
}

// Handle 0, the back and primary surfaces, palettes, and a surface whose device context is out
// cannot be discarded.
TEST_F(Handles, OnlyTheCallersOwnSurfacesAreDiscarded) {
    EXPECT_EQ(ddDiscardSurface(0), 0);
    EXPECT_EQ(ddDiscardSurface(ddGetBackSurface()), 0);
    EXPECT_EQ(ddDiscardSurface(ddGetPrimarySurface()), 0);
    EXPECT_EQ(ddDiscardSurface(ddCreateDefPalette()), 0) << "a palette";
    const int32_t s = ddCreateSurface(8, 8);
    const int32_t dc = ddGetDC(s);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(ddDiscardSurface(s), 0) << "its device context is handed out";
    ASSERT_EQ(ddReleaseDC(s, dc), 1);
    EXPECT_EQ(ddDiscardSurface(s), 1);
    EXPECT_EQ(ddRestoreSurface(ddGetBackSurface(), nullptr, 0), 0);
}

// A device context is handed out once at a time and comes back only with its own value.
TEST_F(Handles, DeviceContextsComeBackOnce) {
    const int32_t dc = ddGetDC(0);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(ddGetDC(0), 0) << "already handed out";
    EXPECT_EQ(ddReleaseDC(0, dc + 1), 0);
    EXPECT_EQ(ddReleaseDC(0, dc), 1);
    EXPECT_EQ(ddReleaseDC(0, dc), 0);
}

TEST_F(Handles, SurfaceDataStaysInsideTheSurface) {
    const int32_t s = ddCreateSurface(10, 10);
    std::vector<uint8_t> in(100);
    for (int i = 0; i < 100; ++i) in[i] = uint8_t(i);
    // Writes values 0..49 into bytes 50..99.
    EXPECT_EQ(ddSetSurfaceData2(in.data(), 50, s, 50), 1);
    std::vector<uint8_t> out(100, 0xEE);
    EXPECT_EQ(ddGetSurfaceData2(out.data(), 10, s, 90), 1);
    // Byte 90 holds in[90 - 50], which is 40.
    EXPECT_EQ(out[0], 40);
    // 51 bytes from 50 run past the 100-byte surface.
    EXPECT_EQ(ddGetSurfaceData2(out.data(), 51, s, 50), 0);
    EXPECT_EQ(ddSetSurfaceData2(in.data(), 10, s, -1), 0);
    EXPECT_EQ(ddSetSurfaceData(in.data(), -1, s), 0);
    EXPECT_EQ(ddSetSurfaceData(nullptr, 1, s), 0);
    EXPECT_EQ(ddGetSurfaceData2(out.data(), 1, s, 0x7FFFFFFF), 0);

    LumablitPicture pic{};
    std::vector<uint8_t> buf(6);
    pic.pixels = buf.data();
    pic.capacity = 6;
    // (7, 9) is byte 9 * 10 + 7 = 97, which holds in[47], so 47.
    EXPECT_EQ(ddGetSurfaceImage(&pic, s, 7, 9, 3, 1), 1);
    EXPECT_EQ(buf[0], 47);
    EXPECT_EQ(pic.width, 3);
    // Three pixels from x 8 would reach x 10 on the 10-wide surface.
    EXPECT_EQ(ddGetSurfaceImage(&pic, s, 8, 9, 3, 1), 0);
    EXPECT_EQ(ddGetSurfaceImage(&pic, s, 0, 0, 7, 1), 0) << "buffer too small";
}

TEST_F(Handles, DisplayModes) {
    int32_t buf[8];
    std::fill(std::begin(buf), std::end(buf), -7);
    // With room for one mode, the fourth entry stays -7; a capacity of 0 writes nothing and
    // returns 0.
    EXPECT_EQ(ddEnumDisplayModes(buf, 1), 1);
    EXPECT_GT(buf[0], 0);
    EXPECT_EQ(buf[3], -7);
    EXPECT_EQ(ddEnumDisplayModes(buf, 0), 0);
    EXPECT_EQ(buf[3], -7);
    EXPECT_EQ(ddIsModeX(), 0);
    EXPECT_EQ(ddWaitVBBegin(), 1);
    EXPECT_EQ(ddWaitVBEnd(), 1);
}

using TimeKeeper = Library;

TEST_F(TimeKeeper, IntervalsOnTheTickCount) {
    // Each interval is counted from its start; an elapsed check starts the next one.
    EXPECT_EQ(SetTimeKeeper(50), 1);
    gLog.ticks += 30;
    EXPECT_EQ(IsTimeElapsed(), 0);
    gLog.ticks += 20;
    EXPECT_EQ(IsTimeElapsed(), 1);
    EXPECT_EQ(IsTimeElapsed(), 0) << "a new interval began";

    // A clock that wraps past zero counts as elapsed, here after 21 ticks of a 50-tick interval.
    gLog.ticks = 0xFFFFFFF0u;
    SetTimeKeeper(50);
    gLog.ticks = 5;  // wrapped
    EXPECT_EQ(IsTimeElapsed(), 1);

    SetTimeKeeper(1000);
    EXPECT_EQ(WaitTimeElapsed(), 0);
}

TEST_F(TimeKeeper, WaitEndsEvenOnAStoppedClock) {
    SetTimeKeeper(20);
    // The wait returns even though the recorded clock never advances.
    EXPECT_EQ(WaitTimeElapsed(), 1);  // the host clock never moves here
    EXPECT_EQ(IsTimeElapsed(), 0);
}

}  // namespace
