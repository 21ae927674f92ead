#include "sound/Echowave.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "common/ProgramDir.h"
#include "platform/files.h"
#include "platform/lifecycle.h"
#include "platform/window.h"

namespace Echowave {
namespace {

const Library* gBound = nullptr;
Library gLoaded;
void* gLoadedHandle = nullptr;

// A library that has only the pointer-taking dsCreateDSB gets it behind this adapter.
int32_t (*gPlainCreate)(int32_t, const void*, int32_t) = nullptr;
int32_t CreateWithoutSize(int32_t device, const void* image, uint32_t, int32_t flag) {
    return gPlainCreate(device, image, flag);
}

// The port's volume of each load flag (1 music, 2 effects), in percent.
int32_t gVolume[3] = {100, 100, 100};

void PassVolumes() {
    if (!gBound || !gBound->dsSetGroupVolume) return;
    for (int32_t flag : {1, 2}) gBound->dsSetGroupVolume(flag, gVolume[flag]);
}

// Files larger than this are not read: no sound is that long.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

template <typename F>
bool Sym(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    return out != nullptr;
}

bool LoadFrom(const std::string& file) {
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    Library lib;
    bool ok = Sym(handle, "dsInitialize", lib.dsInitialize) && Sym(handle, "dsPlay", lib.dsPlay) &&
              Sym(handle, "dsPlayLooping", lib.dsPlayLooping) &&
              Sym(handle, "dsStop", lib.dsStop) && Sym(handle, "dsFree", lib.dsFree) &&
              Sym(handle, "dsTerminate", lib.dsTerminate);
    if (ok && !Sym(handle, "dsCreateDSBEx", lib.dsCreateDSB)) {
        ok = Sym(handle, "dsCreateDSB", gPlainCreate);
        lib.dsCreateDSB = &CreateWithoutSize;
    }
    if (!ok) {
        dlclose(handle);
        return false;
    }
    Sym(handle, "dsSetNullDevice", lib.dsSetNullDevice);
    Sym(handle, "dsIsPlaying", lib.dsIsPlaying);
    Sym(handle, "dsSetGroupVolume", lib.dsSetGroupVolume);
    gLoaded = lib;
    gLoadedHandle = handle;
    gBound = &gLoaded;
    PassVolumes();
    return true;
}

}  // namespace

// Beside the program (a build), in the installed libraries' folder, then wherever dlopen finds
// it. The installed folder is named, not left to the program's RUNPATH: a dlopen made through
// a sanitizer's interceptor does not search the program's RUNPATH.
bool BindLibrary() {
    if (gBound) return true;
    const std::string dir = Main2::ExecutableDirectory();
    if (LoadFrom(dir + "/libechowell.so")) return true;
#ifdef AEROTUSSLE_LIB_FROM_BIN
    const std::string lib = AEROTUSSLE_LIB_FROM_BIN;
    if (LoadFrom((lib[0] == '/' ? lib : dir + "/" + lib) + "/libechowell.so")) return true;
#endif
    return LoadFrom("libechowell.so");
}

void BindLibrary(const Library* table) {
    gBound = table;
    PassVolumes();
}

void SoundInit(int32_t windowHandle) {
    SoundDevice = 0;
    if (BindLibrary()) {
        if (gBound->dsSetNullDevice) gBound->dsSetNullDevice(PlatformIsHeadless() ? 1 : 0);
        SoundDevice = dsInitialize(windowHandle);
    }
    if (SoundDevice == 0) SoundError("Direct Soundインターフェースが作成できません。");
}

int32_t LoadSound(const std::string& path, int32_t flag) {
    if (SoundDevice == 0) return 0;
    try {
        std::string bytes;
        int error = 0;
        switch (platform_files::ReadRegularFile(path, kMaxFileBytes, bytes,
                                                platform_files::ReadPart::Whole, &error)) {
            case platform_files::ReadStatus::Ok: break;
            case platform_files::ReadStatus::Failed: SoundError(std::strerror(error)); return 0;
            case platform_files::ReadStatus::NotRegular:
                // A folder cannot be read; a pipe or device counts as no file.
                if (error == EISDIR) SoundError(std::strerror(error));
                return 0;
            default: return 0;  // missing, or too long for any sound
        }
        if (bytes.empty()) return 0;  // nothing the library could take
        return dsCreateDSB(SoundDevice, bytes.data(), static_cast<uint32_t>(bytes.size()), flag);
    } catch (const std::exception& e) {
        SoundError(e.what());
        return 0;
    }
}

void SoundError(const std::string& text) {
    MessageBox(text, "Echowell.Dll", MessageIcon::Exclamation);
}

void SoundTerm() {
    if (SoundDevice != 0) dsTerminate(SoundDevice);
    SoundDevice = 0;
}

int32_t dsInitialize(int32_t window) {
    return gBound && gBound->dsInitialize ? gBound->dsInitialize(window) : 0;
}
int32_t dsCreateDSB(int32_t device, const void* image, uint32_t size, int32_t flag) {
    return gBound && gBound->dsCreateDSB ? gBound->dsCreateDSB(device, image, size, flag) : 0;
}
int32_t dsPlay(int32_t buffer) { return gBound && gBound->dsPlay ? gBound->dsPlay(buffer) : 0; }
int32_t dsPlayLooping(int32_t buffer) {
    return gBound && gBound->dsPlayLooping ? gBound->dsPlayLooping(buffer) : 0;
}
int32_t dsStop(int32_t buffer) { return gBound && gBound->dsStop ? gBound->dsStop(buffer) : 0; }
int32_t dsFree(int32_t buffer) { return gBound && gBound->dsFree ? gBound->dsFree(buffer) : 0; }
int32_t dsTerminate(int32_t device) {
    return gBound && gBound->dsTerminate ? gBound->dsTerminate(device) : 0;
}
int32_t IsPlaying(int32_t buffer) {
    return gBound && gBound->dsIsPlaying ? gBound->dsIsPlaying(buffer) : 0;
}

void SetGroupVolume(int32_t flag, int32_t percent) {
    if (flag != 1 && flag != 2) return;
    gVolume[flag] = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    PassVolumes();
}

}  // namespace Echowave
