// The page's display device: the picture goes to a canvas of its own size (ImageData), and the
// canvas is scaled to fit the stage around it by the browser with nearest pixels (CSS
// `image-rendering: pixelated`), aspect kept, whole multiples only when asked; full screen is the
// stage's. The page backend names the stage as the window (platform/src/web_backend.cpp).
#include <emscripten.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "internal.h"
#include "kernels.h"

// clang-format off
EM_JS(void, PageCanvasSize, (int w, int h), {
    var c = document.getElementById('canvas');
    c.width = w;
    c.height = h;
});
EM_JS(void, PagePutImage, (const uint8_t* rgba, int w, int h), {
    var c = document.getElementById('canvas');
    var ctx = Module.canvasContext || (Module.canvasContext = c.getContext('2d', {alpha: false}));
    ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h), 0,
                     0);
    if (Module.onFramePresented) Module.onFramePresented();
});
// The stage's size in CSS pixels, as width << 16 | height.
EM_JS(int, PageStageSize, (), {
    var s = document.getElementById('stage');
    var r = s.getBoundingClientRect();
    return (Math.max(1, Math.floor(r.width)) << 16) | Math.max(1, Math.floor(r.height));
});
EM_JS(void, PagePlaceCanvas, (int x, int y, int w, int h), {
    var st = document.getElementById('canvas').style;
    st.left = x + 'px';
    st.top = y + 'px';
    st.width = w + 'px';
    st.height = h + 'px';
});
EM_JS(int, PageFullScreen, (), { return document.fullscreenElement ? 1 : 0; });
EM_JS(void, PageSetFullScreen, (int on), {
    var s = document.getElementById('stage');
    if (on && !document.fullscreenElement && s.requestFullscreen)
        s.requestFullscreen().catch(function(){});
    if (!on && document.fullscreenElement) document.exitFullscreen().catch(function(){});
});
// Waits for the browser's next animation frame (its refresh), or 50 ms where it has none (a
// hidden page).
EM_ASYNC_JS(void, PageNextFrame, (), {
    await new Promise(function(resolve) {
        var done = false;
        var finish = function() {
            if (!done) {
                done = true;
                resolve();
            }
        };
        requestAnimationFrame(finish);
        setTimeout(finish, 50);
    });
});
// clang-format on

namespace lb {
namespace {

class WebDevice final : public Device {
public:
    bool EnterMode(int32_t w, int32_t h, bool) override {
        w_ = w;
        h_ = h;
        integerScale_ = State().presentation.integerScale != 0;
        PageCanvasSize(w, h);
        rgba_.assign(size_t(w) * size_t(h), 0xFF000000u);
        Layout();
        return true;
    }

    void LeaveMode() override {}

    bool Show(const Surface& primary, const LumablitPaletteEntry* palette) override {
        if (primary.w != w_ || primary.h != h_) return false;
        uint32_t lut[256];
        PaletteToArgb(palette, lut);
        // ImageData's bytes are R, G, B, A: the table gives them in that order at once for
        // 8-bit pixels; other depths are turned round after.
        if (primary.bits == 8)
            for (uint32_t& v : lut) v = Swap(v);
        ConvertToArgb(primary.pixels.data(), primary.pitch, primary.bits, w_, h_, lut,
                      reinterpret_cast<uint8_t*>(rgba_.data()), w_ * 4);
        if (primary.bits != 8)
            for (uint32_t& v : rgba_) v = Swap(v);
        Layout();
        PagePutImage(reinterpret_cast<const uint8_t*>(rgba_.data()), w_, h_);
        return true;
    }

    void WaitRefresh(bool) override { PageNextFrame(); }

    void ListModes(std::vector<std::array<int32_t, 3>>& modes) override {
        for (int32_t bits : {8, 16, 24, 32}) modes.push_back({640, 480, bits});
    }

    void WindowToPicture(int32_t wx, int32_t wy, float& px, float& py) override {
        Layout();
        px = (static_cast<float>(wx) + 0.5f - static_cast<float>(x_)) * static_cast<float>(w_) /
             static_cast<float>(cw_);
        py = (static_cast<float>(wy) + 0.5f - static_cast<float>(y_)) * static_cast<float>(h_) /
             static_cast<float>(ch_);
    }

    void PictureToWindow(float px, float py, int32_t& wx, int32_t& wy) override {
        Layout();
        wx = static_cast<int32_t>(std::floor(static_cast<float>(x_) + px * static_cast<float>(cw_) /
                                                                          static_cast<float>(w_)));
        wy = static_cast<int32_t>(std::floor(static_cast<float>(y_) + py * static_cast<float>(ch_) /
                                                                          static_cast<float>(h_)));
    }

    void Present(const LumablitPresentation& want) override {
        integerScale_ = want.integerScale != 0;
        if (want.view == 1 || want.view == 2) PageSetFullScreen(want.view == 1 ? 1 : 0);
        placed_ = false;
        Layout();
    }

    bool Presentation(LumablitPresentation& out) override {
        out.view = PageFullScreen() ? 1 : 2;
        out.integerScale = integerScale_ ? 1 : 0;
        const int size = PageStageSize();
        out.windowW = size >> 16;
        out.windowH = size & 0xFFFF;
        out.windowX = out.windowY = INT32_MIN;  // the page has no place of its own
        return true;
    }

private:
    static uint32_t Swap(uint32_t v) {
        return (v & 0xFF00FF00u) | (v & 0xFF) << 16 | ((v >> 16) & 0xFF);
    }

    // Places the canvas in the stage: the largest fit (whole multiples when asked, at least
    // one), centred, borders black.
    void Layout() {
        const int size = PageStageSize();
        const int sw = size >> 16, sh = size & 0xFFFF;
        if (placed_ && sw == stageW_ && sh == stageH_) return;
        placed_ = true;
        stageW_ = sw;
        stageH_ = sh;
        double scale = std::min(double(sw) / w_, double(sh) / h_);
        if (integerScale_) scale = std::max(1.0, std::floor(scale));
        cw_ = std::max(1, int(std::lround(w_ * scale)));
        ch_ = std::max(1, int(std::lround(h_ * scale)));
        x_ = (sw - cw_) / 2;
        y_ = (sh - ch_) / 2;
        PagePlaceCanvas(x_, y_, cw_, ch_);
    }

    int32_t w_ = 640, h_ = 480;
    bool integerScale_ = false;
    std::vector<uint32_t> rgba_;
    bool placed_ = false;
    int stageW_ = 0, stageH_ = 0;
    int x_ = 0, y_ = 0, cw_ = 640, ch_ = 480;  // the canvas in the stage
};

}  // namespace

// The page stands where the SDL window does natively.
std::unique_ptr<Device> MakeSdlDevice(void*) { return std::make_unique<WebDevice>(); }

int32_t SdlDesktopBits() { return 32; }

}  // namespace lb
