/*
 * Opens the SDL audio output on a chosen SDL driver, first directly over a mixer and then through
 * AudioSystem. Each test pins the driver before anything opens a device. A machine where the dummy
 * driver fails skips rather than fails, while a driver name that does not exist must lead to the
 * silent null device and one error line.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/platform/Log.h"

using namespace rc;

namespace {

// Chooses SDL's audio driver for one test, over any SDL_AUDIODRIVER in the environment.
class AudioDriver {
public:
    // Override priority is what beats an environment variable; a hint of normal priority would
    // lose to it.
    explicit AudioDriver(const char* name) { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE); }
    ~AudioDriver() { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
};

} // namespace

// Only the dummy driver exists here: this checks opening, pausing and closing, not sound.
TEST(SdlAudioDevice, OpensPausesAndClosesOnTheDummyDriver) {
    AudioDriver driver("dummy");
    AudioMixer mixer;
    std::string error;
    auto device = SdlAudioDevice::Open(mixer, error);
    if (!device) GTEST_SKIP() << "SDL audio with the dummy driver did not open: " << error;
    EXPECT_EQ(device->name(), "sdl");
    EXPECT_EQ(device->channels(), 2);
    // The clip is 100 frames long, so it must loop to still count as a voice after the device has
    // run for a while.
    mixer.Play({std::make_shared<AudioClip>("c", 1, std::vector<float>(100, 0.1f)), 1, 1, true});
    device->SetPaused(true);
    EXPECT_TRUE(device->paused());
    device->SetPaused(false);
    EXPECT_FALSE(device->paused());
    device.reset();
    EXPECT_EQ(mixer.voiceCount(), 1) << "a looping voice is still there once the device is closed";
}

TEST(SdlAudioDevice, AudioSystemUsesItWhenItOpens) {
    AudioDriver driver("dummy");
    Log log;
    log.SetCapture(true);
    AudioSystem audio(log, AudioOutput::Sdl);
    if (audio.device().name() != "sdl") GTEST_SKIP() << "SDL audio with the dummy driver did not open";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(SdlAudioDevice, FallsBackToTheNullDeviceWithAnErrorLine) {
    AudioDriver driver("no-such-driver");
    Log log;
    log.SetCapture(true);
    AudioSystem audio(log, AudioOutput::Sdl);
    EXPECT_EQ(audio.device().name(), "null");
    // An assert, because the lines below index the first captured entry.
    ASSERT_EQ(log.Captured().size(), 1u);
    const std::string& line = log.Captured()[0].text;
    EXPECT_EQ(log.Captured()[0].level, LogLevel::Error);
    // The reason between the brackets varies, so the fixed start and end are matched separately;
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(line.rfind("audio: cannot open the sound device (", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with("); playing silently")) << line;
}
