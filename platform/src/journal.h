// The one point every input of the run passes through: what the devices report and what the
// game reads. A live run takes the devices as they are; a recorded one writes down everything
// it passes on; a replay takes the recording in the devices' place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core.h"

namespace platform_detail {

class Journal {
public:
    explicit Journal(Backend& backend) : backend_(backend) {}
    virtual ~Journal() = default;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // ---- From the devices (the backends and the headless script)
    virtual void Key(int vk, bool down);
    virtual void MouseButton(int button, bool down);
    virtual void Close();

    // ---- Read by the game
    // A call at which the game can see input or time; the step count has just moved.
    virtual void Step() {}
    virtual void Cursor(int32_t& x, int32_t& y);
    // x and y within 0..639 x 0..479.
    virtual bool SetCursor(int32_t x, int32_t y);
    virtual uint32_t Clock();
    virtual int TimeOfDay();
    virtual void Wait(uint32_t ms);
    virtual uint32_t Joystick(JOYINFOEX& info);
    // A file that decides how the game plays: bytes and found as read, or as recorded.
    virtual void File(const std::string& name, std::string& bytes, bool& found);

    // ---- The run
    // frame: the frames presented so far, this one included.
    virtual void FramePresented(long frame);
    virtual bool Replaying() const { return false; }
    // The run ends (called once or more; the first counts).
    virtual void Finish() {}

protected:
    Backend& backend_;
};

// The journal the options ask for: live, recording to recordPath, or replaying replayPath
// (checked whole here). nullptr with the message in error when the file cannot be used;
// a replay by another build is reported on stderr and goes on.
std::unique_ptr<Journal> MakeJournal(Backend& backend, const PlatformOptions& options,
                                     std::string& error);

}  // namespace platform_detail
