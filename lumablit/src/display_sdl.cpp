// The SDL display device: a renderer on the game's window, shown either in desktop full screen
// or in a resizable window, the picture scaled to fit (nearest pixels, aspect kept, black
// borders, optionally whole multiples only) into a streaming texture of its size there.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <utility>

#include "internal.h"
#include "kernels.h"
#include "refresh_wait.h"
#include "window_place.h"

namespace lb {
namespace {

// Sleeps until the performance counter reaches target: the kernel's timer for all but the
// last fraction of a millisecond, which is too short to sleep through reliably.
void SleepUntil(uint64_t target) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    constexpr uint64_t kSpinNs = 150000;
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now >= target) return;
        const uint64_t leftNs = (target - now) * 1000000000ull / freq;
        if (leftNs <= kSpinNs) continue;
        const uint64_t ns = leftNs - kSpinNs;
        timespec ts{static_cast<time_t>(ns / 1000000000ull), static_cast<long>(ns % 1000000000ull)};
        nanosleep(&ts, nullptr);
    }
}

// For each of n output pixels, the one of size source pixels under its centre:
// floor((i + 1/2) * size / n), in whole numbers.
void NearestPixels(int size, int n, std::vector<int32_t>& out) {
    out.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        out[size_t(i)] = int32_t((2 * int64_t(i) + 1) * size / (2 * int64_t(n)));
}

class SdlDevice final : public Device {
public:
    SdlDevice(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

    ~SdlDevice() override {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }

    bool EnterMode(int32_t w, int32_t h, bool fullScreen) override {
        SDL_GetWindowSize(window_, &oldW_, &oldH_);
        SDL_GetWindowPosition(window_, &oldX_, &oldY_);
        oldResizable_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE) != 0;
        entered_ = true;  // from here on LeaveMode puts the window back
        const LumablitPresentation& want = State().presentation;
        w_ = w;
        h_ = h;
        window_W_ = want.windowW;
        window_H_ = want.windowH;
        window_X_ = want.windowX;
        window_Y_ = want.windowY;
        if (window_W_ <= 0 || window_H_ <= 0 || !FitsDisplay(window_W_, window_H_)) {
            // The game's full-screen picture gets a window twice its size when that fits;
            // a window asked for by the flags is the picture's own size.
            const bool doubled = fullScreen && FitsDisplay(2 * w, 2 * h);
            window_W_ = doubled ? 2 * w : w;
            window_H_ = doubled ? 2 * h : h;
            window_X_ = window_Y_ = SDL_WINDOWPOS_CENTERED;
        }
        const int view = want.view == 1 || want.view == 2 ? want.view : fullScreen ? 1 : 2;
        if (!SetView(view)) return false;
        if (SDL_RenderSetLogicalSize(renderer_, w, h) != 0) return false;
        SDL_RenderSetIntegerScale(renderer_, want.integerScale ? SDL_TRUE : SDL_FALSE);
        return Fit(PictureRect());
    }

    void LeaveMode() override {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        textureW_ = textureH_ = 0;
        if (!entered_) return;
        // Whoever asks later, and the next display the program places, see the window as it
        // was last.
        LumablitPresentation& kept = State().presentation;
        Presentation(State().shown);
        entered_ = false;
        if (kept.view != 0) {
            kept.windowX = State().shown.windowX;
            kept.windowY = State().shown.windowY;
            kept.windowW = State().shown.windowW;
            kept.windowH = State().shown.windowH;
        }
        if (view_ == 1) SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowResizable(window_, oldResizable_ ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowSize(window_, oldW_, oldH_);
        SDL_SetWindowPosition(window_, oldX_, oldY_);
        view_ = 0;
    }

    bool Show(const Surface& primary, const LumablitPaletteEntry* palette) override {
        if (!entered_ || !Fit(PictureRect())) return false;
        if (!Draw(primary.pixels.data(), primary.pitch, primary.bits, primary.w, primary.h,
                  palette))
            return false;
        shown_ = true;
        Repaint();
        return true;
    }

    void WaitRefresh(bool end) override {
        const uint64_t period = RefreshPeriod(SDL_GetPerformanceFrequency(), RefreshRate());
        SleepUntil(NextRefresh(SDL_GetPerformanceCounter(), period, end));
    }

    void Present(const LumablitPresentation& want) override {
        if (!entered_) return;
        SDL_RenderSetIntegerScale(renderer_, want.integerScale ? SDL_TRUE : SDL_FALSE);
        if ((want.view == 1 || want.view == 2) && want.view != view_) SetView(want.view);
        Repaint();
    }

    bool Presentation(LumablitPresentation& out) override {
        if (!entered_) return false;
        out.view = view_;
        out.integerScale = SDL_RenderGetIntegerScale(renderer_) ? 1 : 0;
        if (view_ == 2) {
            SDL_GetWindowSize(window_, &window_W_, &window_H_);
            FramePosition(window_X_, window_Y_);
        }
        const bool placed = window_X_ != SDL_WINDOWPOS_CENTERED;
        out.windowX = placed ? window_X_ : INT32_MIN;
        out.windowY = placed ? window_Y_ : INT32_MIN;
        out.windowW = window_W_;
        out.windowH = window_H_;
        return true;
    }

    void ListModes(std::vector<std::array<int32_t, 3>>& modes) override {
        std::set<std::pair<int, int>> sizes;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        const int n = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(display, i, &m) == 0) sizes.insert({m.w, m.h});
        }
        if (sizes.empty()) sizes.insert({640, 480});
        // Any depth works: surfaces are converted when they are shown.
        for (const auto& s : sizes)
            for (int32_t bits : {8, 16, 24, 32}) modes.push_back({s.first, s.second, bits});
    }

    void WindowToPicture(int32_t wx, int32_t wy, float& px, float& py) override {
        SDL_RenderWindowToLogical(renderer_, wx, wy, &px, &py);
    }

    void PictureToWindow(float px, float py, int32_t& wx, int32_t& wy) override {
        int x = 0, y = 0;
        SDL_RenderLogicalToWindow(renderer_, px, py, &x, &y);
        wx = x;
        wy = y;
    }

private:
    // The rate of the display the window is on, 0 when it reports none. (The window's own
    // display mode is the full-screen mode nearest its size, which may run at another rate,
    // and there is none for a window larger than every mode.)
    int RefreshRate() const {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
        return mode.refresh_rate;
    }

    // The window fits the display's usable area (taken as true when it cannot be asked).
    bool FitsDisplay(int w, int h) const {
        SDL_Rect usable{};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return true;
        return w <= usable.w && h <= usable.h;
    }

    // How far the window's frame reaches, as far as SDL knows now (nothing when it cannot say).
    FrameReach Reach() const {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return {};
        return {left, top};
    }

    // The top-left corner of the window's frame.
    void FramePosition(int& x, int& y) const {
        SDL_GetWindowPosition(window_, &x, &y);
        ClientToFrame(x, y, Reach());
    }

    // Position x, y lies on some display.
    static bool OnADisplay(int x, int y) {
        const int n = SDL_GetNumVideoDisplays();
        for (int i = 0; i < n; ++i) {
            SDL_Rect b{};
            if (SDL_GetDisplayBounds(i, &b) == 0 && x >= b.x && y >= b.y && x < b.x + b.w &&
                y < b.y + b.h)
                return true;
        }
        return false;
    }

    // 1: desktop full screen; 2: a resizable window at its remembered place and size.
    bool SetView(int view) {
        if (view == 1) {
            if (view_ == 2) {
                SDL_GetWindowSize(window_, &window_W_, &window_H_);
                FramePosition(window_X_, window_Y_);
            }
            // Cover the display first: without a window manager the full-screen request
            // alone leaves the window at its old size while SDL draws for the whole screen.
            SDL_Rect bounds{};
            const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
            if (SDL_GetDisplayBounds(display, &bounds) == 0) {
                SDL_SetWindowPosition(window_, bounds.x, bounds.y);
                SDL_SetWindowSize(window_, bounds.w, bounds.h);
            }
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
        } else {
            if (view_ == 1) SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowResizable(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, std::max(window_W_, 1), std::max(window_H_, 1));
            if (window_X_ != SDL_WINDOWPOS_CENTERED && OnADisplay(window_X_, window_Y_)) {
                int x = window_X_, y = window_Y_;
                FrameToRequest(x, y, Reach());
                SDL_SetWindowPosition(window_, x, y);
            } else SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        view_ = view;
        return true;
    }

    // Where the picture goes in the window (aspect kept, whole multiples when asked), as the
    // renderer's logical size places it for the pointer too.
    SDL_Rect PictureRect() const {
        int left = 0, top = 0, right = 0, bottom = 0;
        SDL_RenderLogicalToWindow(renderer_, 0, 0, &left, &top);
        SDL_RenderLogicalToWindow(renderer_, float(w_), float(h_), &right, &bottom);
        return {left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
    }

    // A texture of the picture's size in the window, with the source pixel of each of its
    // columns and rows.
    bool Fit(const SDL_Rect& rect) {
        if (texture_ && rect.w == textureW_ && rect.h == textureH_) return true;
        if (texture_) SDL_DestroyTexture(texture_);
        textureW_ = textureH_ = 0;
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     rect.w, rect.h);
        if (!texture_) return false;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);  // output pixels != window's
        textureW_ = rect.w;
        textureH_ = rect.h;
        NearestPixels(w_, textureW_, columns_);
        NearestPixels(h_, textureH_, rows_);
        return true;
    }

    // The picture scaled into the texture: each pixel shows the source pixel under its centre,
    // as a GPU samples with nearest pixels, but exactly (a GPU's rounding decides the pixels
    // that fall on a boundary). SDL's own scaling steps with a rounded increment instead and
    // shows a neighbour in some columns and rows.
    bool Draw(const uint8_t* pixels, int32_t pitch, int32_t bits, int32_t w, int32_t h,
              const LumablitPaletteEntry* palette) {
        void* out = nullptr;
        int outPitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &out, &outPitch) != 0) return false;
        uint32_t lut[256];
        if (bits == 8) PaletteToArgb(palette, lut);
        row_.assign(size_t(w_), 0xFF000000u);
        const int32_t sourceW = std::min(w, w_);
        int lastRow = -1;
        for (int y = 0; y < textureH_; ++y) {
            auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) +
                                                     size_t(y) * size_t(outPitch));
            if (rows_[y] == lastRow) {
                std::memcpy(line, reinterpret_cast<uint8_t*>(line) - outPitch,
                            size_t(textureW_) * 4);
                continue;
            }
            lastRow = rows_[y];
            if (lastRow < h)
                ConvertToArgb(pixels + size_t(lastRow) * size_t(pitch), pitch, bits, sourceW, 1,
                              lut, reinterpret_cast<uint8_t*>(row_.data()), w_ * 4);
            else std::fill(row_.begin(), row_.end(), 0xFF000000u);
            for (int x = 0; x < textureW_; ++x) line[x] = row_[size_t(columns_[x])];
        }
        SDL_UnlockTexture(texture_);
        return true;
    }

    // Shows the last frame again (after a change of view or scaling it would wait for the next).
    void Repaint() {
        if (!shown_) return;
        const SDL_Rect rect = PictureRect();
        if (!texture_ || rect.w != textureW_ || rect.h != textureH_) {
            const Frame& f = LastFrame();
            const OnScreen& on = State().onScreen;
            const Surface& p = on.picture;
            const bool drawn =
                p.pixels.empty()
                    ? f.w != 0 && Fit(rect) &&
                          Draw(f.Pixels(), f.w * (f.bits / 8), f.bits, f.w, f.h, on.palette)
                    : Fit(rect) && Draw(p.pixels.data(), p.pitch, p.bits, p.w, p.h, on.palette);
            if (!drawn) return;
        }
        // Borders need clearing; a picture covering the whole window does not.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (rect.x > 0 || rect.y > 0 || rect.x + rect.w < ww || rect.y + rect.h < wh) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        // The texture is already the picture's size in the window: copied one to one, without
        // the logical size's scaling, which the pointer keeps using.
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        SDL_RenderCopy(renderer_, texture_, nullptr, &rect);
        SDL_RenderSetLogicalSize(renderer_, w_, h_);
        SDL_RenderPresent(renderer_);
    }

    SDL_Window* window_;      // the host's
    SDL_Renderer* renderer_;  // ours
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    std::vector<int32_t> columns_, rows_;  // source column / row of each texture column / row
    std::vector<uint32_t> row_;            // one source row in ARGB
    bool entered_ = false, shown_ = false, oldResizable_ = false;
    int view_ = 0;
    int oldW_ = 0, oldH_ = 0, oldX_ = 0, oldY_ = 0, w_ = 0, h_ = 0;
    // The window view's place (its frame's corner; SDL_WINDOWPOS_CENTERED: centred) and the
    // size of its client area.
    int window_X_ = 0, window_Y_ = 0, window_W_ = 0, window_H_ = 0;
};

}  // namespace

std::unique_ptr<Device> MakeSdlDevice(void* sdlWindow) {
    SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
    // A 640x480 picture scaled by nearest pixels needs no OpenGL: SDL's software renderer
    // draws it straight into the window's own framebuffer (shared memory on X11). An OpenGL
    // renderer costs more to set up than everything else before the first frame, re-makes
    // the window (made without SDL_WINDOW_OPENGL), and where OpenGL is itself rasterised in
    // software it costs several times more every frame too. Left to itself, SDL would load
    // OpenGL for the software renderer's framebuffer as well. SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = nullptr;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return nullptr;
    return std::make_unique<SdlDevice>(window, renderer);
}

int32_t SdlDesktopBits() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    const int bytes = SDL_BYTESPERPIXEL(mode.format);
    return bytes >= 1 && bytes <= 4 ? bytes * 8 : 0;
}

}  // namespace lb
