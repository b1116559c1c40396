#pragma once
// Readings of the current world's audio output.

namespace engine {

class AudioSettings {
public:
    // The audio clock in seconds: frames the device has played, smoothed between its callbacks,
    // monotonic. It keeps running through the global audio pause. 0 without an audio system.
    static double dspTime();
    // The audio clock without the time spent in the global audio pause: it stands still while
    // the pause is on, so it stays on the position of music that was playing.
    static double dspTimeExcludingPause();
    // How far what is heard trails the audio clock, seconds (0 without an audio system).
    static double outputLatency();
    // The output rate in frames per second (48000 without an audio system).
    static int outputSampleRate();
};

}  // namespace engine
