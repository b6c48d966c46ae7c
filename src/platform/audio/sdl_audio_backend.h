#pragma once
// The desktop client's sound: an SDL2 audio device mixing the voices in its callback. Built only where SDL2
// is available; elsewhere OpenSdlAudioBackend returns null and the silent backend stays in use.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace hc {

bool SdlAudioAvailable();
// Opens the default output device (initialising SDL's audio part if needed). Null with `error` set when
// there is no SDL2 in this build or no device.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend(std::string* error = nullptr);

}  // namespace hc
