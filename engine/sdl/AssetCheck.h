#pragma once
#include <string>

namespace engine::sdl {

// Decodes sound clips the way the game plays them (SDL_mixer), to find a damaged file before a
// player does. Opens the mixer on SDL's dummy audio driver when no audio is open yet, so it needs no
// sound device; closes what it opened.
class ClipDecoder {
  public:
    ClipDecoder();
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Whether the mixer could be opened at all; `Error()` says why not.
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

    // Decodes the whole clip. Returns false with the decoder's message in `error`.
    bool Decode(const std::string& path, std::string* error) const;

  private:
    bool ready_ = false;
    bool openedAudio_ = false;
    bool openedSubsystem_ = false;
    std::string error_;
};

}  // namespace engine::sdl
