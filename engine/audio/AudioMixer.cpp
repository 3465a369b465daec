/*
 * Keeps the list of playing voices and sums them into a device's buffer. Public calls take the
 * mutex and then work on the list; the private helpers expect it to be held already, since the
 * mutex is not recursive. Mix adds up the unpaused voices and then lets MoveOn shift positions and
 * drop ended voices, while Advance does only the second half. A voice that has ended is simply no
 * longer in the list, so calls with its id find nothing and do nothing.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace rc {

using Lock = std::lock_guard<std::mutex>;

// Call with the mutex held. The pointer is into voices_, so adding or erasing a voice can
// invalidate it.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

VoiceId AudioMixer::Play(VoiceDef def) {
    // MixVoice and MoveOn dereference the clip unchecked, so a voice without one must not enter
    // the list.
    if (!def.clip) return 0;
    Lock lock(mutex_);
    VoiceId id = nextId_++;
    voices_.push_back({id, std::move(def), 0, false});
    return id;
}

void AudioMixer::Stop(VoiceId id) {
    Lock lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::StopOwner(uint64_t owner) {
    Lock lock(mutex_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.def.owner == owner; });
}

void AudioMixer::StopAll() {
    Lock lock(mutex_);
    voices_.clear();
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    Lock lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    Lock lock(mutex_);
    if (Voice* v = Find(id)) v->def.loop = loop;
}

// Reaches only voices already in the list; one started later brings its own gain in its VoiceDef.
void AudioMixer::SetOwnerGain(uint64_t owner, float gain) {
    Lock lock(mutex_);
    for (Voice& v : voices_)
        if (v.def.owner == owner) v.def.gain = gain;
}

void AudioMixer::SetMasterVolume(float volume) {
    Lock lock(mutex_);
    master_ = std::clamp(volume, 0.f, 1.f);
}

float AudioMixer::masterVolume() const {
    Lock lock(mutex_);
    return master_;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    Lock lock(mutex_);
    return Find(id) != nullptr;
}

std::optional<double> AudioMixer::Position(VoiceId id) const {
    Lock lock(mutex_);
    const Voice* v = Find(id);
    if (!v) return std::nullopt;
    return double(v->position) / AudioClip::kSampleRate;
}

// Ids start at 1, so the default except of 0 leaves no voice out.
int AudioMixer::CountOwner(uint64_t owner, VoiceId except) const {
    Lock lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.def.owner == owner && v.id != except; }));
}

int AudioMixer::voiceCount() const {
    Lock lock(mutex_);
    return static_cast<int>(voices_.size());
}

namespace {

// Adds frames of a clip, from frame `from` on, to out. The 16-bit scale is folded into the
// voice's scale (a power of two: the same floats as reading each sample with Sample()), and
// the layouts get a loop each, so the sound thread's inner loop has no branches.
void MixRun(const AudioClip& clip, size_t from, int frames, float scale, float* out, int channels) {
    // from counts frames and pcm counts samples: frame 10 of a stereo clip starts at sample 20.
    const int16_t* pcm = clip.pcm().data() + from * static_cast<size_t>(clip.channels());
    const float k = scale / AudioClip::kFullScale;
    const auto n = static_cast<size_t>(frames);
    const auto stride = static_cast<size_t>(channels);
    if (clip.channels() == 1 && channels == 1) {
        for (size_t i = 0; i < n; ++i) out[i] += k * static_cast<float>(pcm[i]);
    } else if (clip.channels() == 1) {
        // Mono goes to both sides; channels past the second (surround layouts) stay silent.
        for (size_t i = 0; i < n; ++i) {
            const float s = k * static_cast<float>(pcm[i]);
            out[i * stride] += s;
            out[i * stride + 1] += s;
        }
    } else if (channels == 1) {
        // Stereo into one channel is averaged, so two sides at full scale give full scale and not
        // twice that.
        for (size_t i = 0; i < n; ++i)
            out[i] += k * (static_cast<float>(pcm[2 * i]) + static_cast<float>(pcm[2 * i + 1])) * 0.5f;
    } else {
        for (size_t i = 0; i < n; ++i) {
            out[i * stride] += k * static_cast<float>(pcm[2 * i]);
            out[i * stride + 1] += k * static_cast<float>(pcm[2 * i + 1]);
        }
    }
}

} // namespace

// Walks a local copy of the position and leaves the voice unchanged; MoveOn does the moving. The
// output is filled in runs that stop at the clip's end: a looping clip of 100 frames at position
// 90, asked for 30, gives a run of 10, wraps to 0 and gives a run of 20. Without loop it returns
// after the 10, and the rest of the buffer keeps what the other voices added.
void AudioMixer::MixVoice(const Voice& v, float* out, int frames, int channels) const {
    const AudioClip& clip = *v.def.clip;
    const size_t length = clip.frames();
    if (length == 0) return;  // a looping empty clip has nothing to wrap to
    const float scale = v.def.volume * v.def.gain * master_;
    size_t pos = v.position;
    for (int f = 0; f < frames;) {
        if (pos >= length) {
            if (!v.def.loop) return;
            pos = 0;
        }
        const int run = static_cast<int>(std::min(static_cast<size_t>(frames - f), length - pos));
        MixRun(clip, pos, run, scale, out + static_cast<size_t>(f) * static_cast<size_t>(channels), channels);
        f += run;
        pos += static_cast<size_t>(run);
    }
}

void AudioMixer::MoveOn(int64_t frames) {
    // A negative count would turn into a huge size_t in the sum below.
    if (frames <= 0) return;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        size_t length = v.def.clip->frames();
        size_t pos = v.position + static_cast<size_t>(frames);
        // Must agree with the wrapping in MixVoice: 90 + 30 in a looping clip of 100 frames lands
        // on 20. The result is below length, so the erase below never takes a looping voice whose
        // clip has frames.
        if (v.def.loop && length > 0) pos %= length;
        v.position = pos;
    }
    // Ended voices go; a looping one of an empty clip has nothing to play and goes as well.
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.def.clip->frames(); });
}

void AudioMixer::Mix(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    // Voices add to the buffer, so it has to start at zero; with no voices this is also the
    // silence that is delivered.
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.f);
    Lock lock(mutex_);
    for (const Voice& v : voices_)
        if (!v.paused) MixVoice(v, out, frames, channels);
    // Clamped after the whole sum: voices at 0.8, 0.7 and -0.6 make 0.9, where clamping after each
    // one would give 0.4.
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    MoveOn(frames);
}

void AudioMixer::Advance(int64_t frames) {
    Lock lock(mutex_);
    MoveOn(frames);
}

} // namespace rc
