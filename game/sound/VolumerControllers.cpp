/*
 * Keeps a music channel and an effects channel in step across sliders, audio sources, stored
 * preferences and button pictures. Start notes the scene's own volumes, puts the stored ones back
 * and starts the stored track. After that MusicControl and SfxController apply a slider's
 * position, musicDisableFn and SFXDisableFn flip a channel on or off, and the left and right
 * buttons change track through ValueChanger. The last audible volume has its own key, apart from
 * the current volume, so a channel switched off can return to it.
 */
#include "game/sound/VolumerControllers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/render/Sprite.h"
#include "game/common/Prefs.h"
#include "game/progress/StoredKeys.h"

namespace game {

namespace {

using K = StoredKeys;
constexpr float kSilentShare = 0.05f;  // of a slider's range: under its handle's half width, barely heard

// Takes the smaller end, so a slider set up with its ends swapped still gives an ordered range.
// Without a slider the range is 0 to 1 and the value 0, which therefore counts as silent.
float SliderMin(const rc::Slider* s) { return s ? std::min(s->minValue, s->maxValue) : 0.f; }
float SliderMax(const rc::Slider* s) { return s ? std::max(s->minValue, s->maxValue) : 1.f; }
float Value(const rc::Slider* s) { return s ? s->value : 0.f; }

} // namespace

float VolumerControllers::MusicMin() const { return SliderMin(MusicSlider.get()); }
float VolumerControllers::SfxMin() const { return SliderMin(SFXslider.get()); }

// NaN has to be caught here because clamping by comparison does not reliably remove it.
float VolumerControllers::StoredVolume(std::string_view key, float def) const {
    const Prefs prefs(engine());
    if (!prefs.HasKey(key)) return def;
    const float v = prefs.GetFloat(key, def);
    return std::isnan(v) ? def : v;  // the slider clamps the rest to its range
}

namespace {

std::string ShortFloat(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

} // namespace

void VolumerControllers::ReportDamagedVolume(std::string_view key, const rc::Slider& slider) const {
    const Prefs prefs(engine());
    if (!prefs.HasKey(key)) return;
    const float v = prefs.GetFloat(key, slider.minValue);
    // Written as a test for being inside the range, so NaN, which fails both comparisons, is
    // reported too. With a range of 0 to 1, a stored 1.5 is reported and a stored 1 is not.
    if (v >= slider.minValue && v <= slider.maxValue) return;
    std::string line = "VolumerControllers: stored ";
    line.append(key).append(" ").append(ShortFloat(v)).append(" is outside ").append(ShortFloat(slider.minValue));
    line.append("..").append(ShortFloat(slider.maxValue)).append("; using the nearest valid volume");
    engine().log().Error(line);
}

void VolumerControllers::ReportDamagedTrack(int32_t stored) const {
    std::string line = "VolumerControllers: stored musicList ";
    line.append(std::to_string(stored)).append(" is not a track (0..").append(std::to_string(kTitles.size() - 1));
    line.append("); playing track 0");
    engine().log().Error(line);
}

float VolumerControllers::RestoreVolume(std::string_view key, const rc::Slider* slider, float sceneVolume) const {
    const float lo = SliderMin(slider), hi = SliderMax(slider);
    const float remembered = StoredVolume(key, lo);
    if (remembered > lo) return std::min(remembered, hi);
    // Nothing audible remembered (a fresh install, or a damaged value): switching on gives the
    // scene's own volume rather than a silence under an "on" icon.
    return sceneVolume > lo ? std::min(sceneVolume, hi) : hi;
}

// An explicit 0 or 1 wins even when the volume disagrees. The -1 stands for an absent key, so it
// takes the same path as a damaged value such as 7.
bool VolumerControllers::StoredOn(std::string_view key, float volume, float min) const {
    const Prefs prefs(engine());
    const int32_t v = prefs.HasKey(key) ? prefs.GetInt(key) : -1;
    if (v == 0 || v == 1) return v == 1;
    return volume > min;  // absent or damaged: what is heard decides
}

// Music trusts the source first and the slider second. Effects go the other way round, because
// there are several sources and only one slider; with neither, the first source speaks for the
// rest.
float VolumerControllers::MusicVolume() const { return Music ? Music->volume : Value(MusicSlider.get()); }
float VolumerControllers::SfxVolume() const { return SFXslider ? SFXslider->value : (!sfx.empty() && sfx.front() ? sfx.front()->volume : 0.f); }

// The picture belongs to a child object named "Icon", not to the button itself. If that child or
// its image is missing, nothing changes.
void VolumerControllers::SetIcon(const rc::Ref<rc::Button>& button, const std::string& sprite) {
    if (!button) return;
    rc::Transform* icon = button->transform().Find("Icon");
    if (rc::Image* image = icon ? icon->gameObject().GetComponent<rc::Image>() : nullptr) image->sprite = sprite;
}

// The icon is switched even when no base sprite is set; an empty base only leaves the button's own
// image as it is.
void VolumerControllers::ShowChannel(const rc::Ref<rc::Button>& button, bool on, const std::string& onIcon, const std::string& offIcon) {
    SetIcon(button, on ? onIcon : offIcon);
    const std::string& base = on ? EnableBase : DisableBase;
    if (!button || base.empty()) return;
    if (rc::Image* image = button->gameObject().GetComponent<rc::Image>()) image->sprite = base;
}

void VolumerControllers::ShowMusic(bool on) { ShowChannel(MusicBtn, on, MusicEnableIcon, MusicDisableIcon); }

void VolumerControllers::ShowSfx(bool on) { ShowChannel(SFXBtn, on, SFXEnableIcon, SFXDisableIcon); }

// Pulls a handle left almost at the bottom down to exact silence, so the channel then counts as
// off. With a range of 0 to 10 the limit is 0.5: 0.3 becomes 0, while 0.5 stays. The value is set
// without notifying, as the callers are already handling the slider's position and read it
// straight afterwards.
void VolumerControllers::SnapToSilence(rc::Slider* slider) {
    if (!slider) return;
    const float lo = SliderMin(slider), hi = SliderMax(slider);
    if (slider->value > lo && slider->value < lo + kSilentShare * (hi - lo)) slider->SetValueWithoutNotify(lo);
}

void VolumerControllers::RunChooserAnimation(bool on) {
    if (!MusicListBG) return;
    if (rc::Animator* anim = MusicListBG->gameObject().GetComponent<rc::Animator>()) anim->SetEnabled(on);
}

// The click is the second effects source. It is taken from the registered instance when there is
// one, so a controller with no sources of its own can still click.
void VolumerControllers::PlayClick() {
    const VolumerControllers* owner = Instance ? Instance.get() : this;
    if (owner->sfx.size() > 1 && owner->sfx[1]) owner->sfx[1]->Play();
}

// Replaces the clip only after the new one has loaded: a bad index, a missing source or a failed
// load returns early and leaves the current clip alone. Other tracks are compared by path, so a
// path listed twice is not evicted while it is the one playing.
void VolumerControllers::StartTrack(size_t index) {
    if (!muscAudiSource || index >= Musics.size()) return;
    rc::AudioSource* source = muscAudiSource->GetComponent<rc::AudioSource>();
    if (!source) return;
    auto clip = engine().resources().Load<rc::AudioClip>(Musics[index]);  // none: an error line, and silence
    if (!clip) return;
    // A track is megabytes of samples: only the one playing stays loaded, not each one tried.
    for (size_t i = 0; i < Musics.size(); ++i)
        if (Musics[i] != Musics[index]) engine().resources().Evict<rc::AudioClip>(Musics[i]);
    source->clip = std::move(clip);
    source->Play();
}

void VolumerControllers::Start() {
    Instance = this;
    Prefs prefs(engine());
    // Read before any stored volume is applied below, since these are the fallback RestoreVolume
    // uses when nothing audible is remembered.
    if (Music) sceneMusicVolume_ = Music->volume;
    if (!sfx.empty() && sfx.front()) sceneSfxVolume_ = sfx.front()->volume;

    if (MusicSlider) {
        ReportDamagedVolume(K::MusicSlider, *MusicSlider);
        // The slider is set first and the source copies its value back, so a stored volume outside
        // the range reaches the source already clamped.
        MusicSlider->SetValue(StoredVolume(K::MusicSlider, Music ? Music->volume : MusicSlider->value));
        if (Music) Music->volume = MusicSlider->value;
    }
    if (SFXslider) {
        ReportDamagedVolume(K::SFXSlider, *SFXslider);
        for (const auto& source : sfx) {
            if (!source) continue;
            SFXslider->SetValue(StoredVolume(K::SFXSlider, source->volume));
            source->volume = SFXslider->value;
        }
    }
    // Despite its name, this flag is set to 1 by MusicControl when the slider is at an audible
    // volume, and _SFXDisableBool likewise by SfxController. Running the handlers again brings the
    // icons, the on/off keys and the remembered volume in line with the restored sliders.
    if (prefs.GetInt(K::_musicDisableBool) >= 1) MusicControl();
    if (prefs.GetInt(K::_SFXDisableBool) >= 1) SfxController();

    if (prefs.HasKey(K::musicList)) {
        musicNo = prefs.GetInt(K::musicList);
        // A damaged index plays the first track instead of nothing (and is stored as such).
        if (musicNo < 0 || musicNo >= static_cast<int32_t>(kTitles.size())) {
            ReportDamagedTrack(musicNo);
            musicNo = 0;
        }
        StartTrack(static_cast<size_t>(musicNo));
        ValueChanger();
    } else {
        prefs.SetInt(K::musicList, 0);
        musicNo = 0;
        StartTrack(0);
        if (MusicText) MusicText->text = kTitles[0];
    }
    // Comes after the volumes are restored, because StoredOn falls back on the current volume when
    // no valid switch is stored.
    mDisable = StoredOn(K::mDisable, MusicVolume(), MusicMin());
    RunChooserAnimation(mDisable);
    // A stored silence shows as off, also where no switch was ever stored (a slider moved
    // straight to its end on a fresh install); an audible channel keeps the scene's look.
    if (MusicVolume() <= MusicMin()) ShowMusic(false);
    if (SfxVolume() <= SfxMin()) ShowSfx(false);
}

void VolumerControllers::OnDestroy() {
    // Cleared only if it still points here, so destroying an old controller does not unregister
    // one that started later.
    if (Instance.get() == this) Instance = nullptr;
}

// Applies the slider's position to the music and works out from it whether the channel is on. The
// remembered volume is written only in the audible branch, so dragging to silence keeps the last
// audible one for musicDisableFn to restore.
void VolumerControllers::MusicControl() {
    SnapToSilence(MusicSlider.get());
    Prefs prefs(engine());
    const float value = Value(MusicSlider.get());
    if (Music) Music->volume = value;
    prefs.SetFloat(K::MusicSlider, value);
    prefs.Save();
    if (prefs.GetFloat(K::MusicSlider) > MusicMin()) {
        prefs.SetFloat(K::musicPreviusValue, Music ? Music->volume : value);
        prefs.SetInt(K::_musicDisableBool, 1);
        ShowMusic(true);
        mDisable = true;
        prefs.SetInt(K::mDisable, 1);
    } else {
        ShowMusic(false);
        mDisable = false;
        prefs.SetInt(K::mDisable, 0);
    }
    RunChooserAnimation(mDisable);
}

// The effects counterpart of MusicControl: one slider value goes to every source, and
// sfxPreviusValue is left untouched at silence.
void VolumerControllers::SfxController() {
    SnapToSilence(SFXslider.get());
    Prefs prefs(engine());
    const float value = Value(SFXslider.get());
    for (const auto& source : sfx)
        if (source) source->volume = value;
    prefs.SetFloat(K::SFXSlider, value);
    prefs.Save();
    if (prefs.GetFloat(K::SFXSlider) > SfxMin()) {
        prefs.SetFloat(K::sfxPreviusValue, value);
        prefs.SetInt(K::_SFXDisableBool, 1);
        ShowSfx(true);
        prefs.SetInt(K::sfxDisable, 1);
    } else {
        ShowSfx(false);
        prefs.SetInt(K::sfxDisable, 0);
    }
}

void VolumerControllers::musicDisableFn() {
    Prefs prefs(engine());
    // Read before anything is written, because the branches below change both the stored switch
    // and the volume this answer depends on.
    const bool wasOn = StoredOn(K::mDisable, MusicVolume(), MusicMin());
    const float lo = MusicMin();
    if (wasOn) {
        // Remember what was heard when nothing audible was stored yet (the scene's own volume
        // on a fresh install), so the next tap brings it back.
        if (!prefs.HasKey(K::musicPreviusValue) && Music && Music->volume > lo) prefs.SetFloat(K::musicPreviusValue, Music->volume);
        prefs.SetInt(K::mDisable, 0);
        RunChooserAnimation(false);
        // The volume drops only after the audible one has been remembered above; the other way
        // round there would be nothing left to restore.
        if (MusicSlider) MusicSlider->SetValue(lo);
        if (Music) Music->volume = lo;
    } else {
        prefs.SetInt(K::mDisable, 1);
        RunChooserAnimation(true);
        const float restored = RestoreVolume(K::musicPreviusValue, MusicSlider.get(), sceneMusicVolume_);
        if (MusicSlider) MusicSlider->SetValue(restored);
        // Copied from the slider when there is one, so the source plays what the handle shows.
        if (Music) Music->volume = MusicSlider ? MusicSlider->value : restored;
    }
    // Uses the state read at the top, as the stored switch already holds the new value by now.
    mDisable = !wasOn;
    prefs.SetFloat(K::MusicSlider, MusicSlider ? MusicSlider->value : (Music ? Music->volume : 0.f));
    ShowMusic(!wasOn);
    PlayClick();
}

void VolumerControllers::SFXDisableFn() {
    Prefs prefs(engine());
    const float lo = SfxMin();
    // Like musicDisableFn, this flips the stored switch, but the click is itself one of the
    // sources being changed, so its place differs between the two branches.
    if (StoredOn(K::sfxDisable, SfxVolume(), lo)) {
        PlayClick();  // started before the volumes drop, so switching off cuts it
        if (!prefs.HasKey(K::sfxPreviusValue) && !sfx.empty() && sfx.front() && sfx.front()->volume > lo)
            prefs.SetFloat(K::sfxPreviusValue, sfx.front()->volume);
        prefs.SetInt(K::sfxDisable, 0);
        for (const auto& source : sfx) {
            if (SFXslider) SFXslider->SetValue(lo);
            if (source) source->volume = lo;
        }
        prefs.SetFloat(K::SFXSlider, SFXslider ? SFXslider->value : lo);
        prefs.Save();
        ShowSfx(false);
    } else {
        prefs.SetInt(K::sfxDisable, 1);
        const float restored = RestoreVolume(K::sfxPreviusValue, SFXslider.get(), sceneSfxVolume_);
        for (const auto& source : sfx) {
            if (SFXslider) SFXslider->SetValue(restored);
            // Taking the slider's value keeps the sources equal to the volume stored just below.
            if (source) source->volume = SFXslider ? SFXslider->value : restored;
        }
        prefs.SetFloat(K::SFXSlider, SFXslider ? SFXslider->value : restored);
        prefs.Save();
        ShowSfx(true);
        PlayClick();  // last, at the restored volume, so it is heard
    }
}

void VolumerControllers::RightButton() {
    PlayClick();
    ++musicNo;
    // Wraps past the end: with seven tracks, 6 becomes 7 and then 0. The size is cast to signed
    // before subtracting, so an empty list gives -1 rather than a huge unsigned number.
    if (musicNo > static_cast<int32_t>(Musics.size()) - 1) musicNo = 0;
    ValueChanger();
}

void VolumerControllers::LeftButton() {
    PlayClick();
    --musicNo;
    // Wraps from 0 to the last track, 6 of seven. With an empty list the result is -1, which
    // ValueChanger refuses.
    if (musicNo < 0) musicNo = static_cast<int32_t>(Musics.size()) - 1;
    ValueChanger();
}

// Stores the current track number, then starts that track and shows its title. The limit is the
// title table, which is indexed here; StartTrack checks the track list for itself.
void VolumerControllers::ValueChanger() {
    if (musicNo < 0 || musicNo >= static_cast<int32_t>(kTitles.size())) return;
    Prefs prefs(engine());
    prefs.SetInt(K::musicList, musicNo);
    prefs.Save();
    const int32_t index = prefs.GetInt(K::musicList);
    if (index < 0 || index >= static_cast<int32_t>(kTitles.size())) return;
    StartTrack(static_cast<size_t>(index));
    if (MusicText) MusicText->text = kTitles[static_cast<size_t>(index)];
}

void VolumerControllers::Register(rc::TypeRegistry& types) {
    types.Add<VolumerControllers>("VolumerControllers")
        .Field("MusicSlider", &VolumerControllers::MusicSlider)
        .Field("SFXslider", &VolumerControllers::SFXslider)
        .Field("MusicBtn", &VolumerControllers::MusicBtn)
        .Field("MusicEnableIcon", &VolumerControllers::MusicEnableIcon)
        .Field("MusicDisableIcon", &VolumerControllers::MusicDisableIcon)
        .Field("SFXBtn", &VolumerControllers::SFXBtn)
        .Field("SFXEnableIcon", &VolumerControllers::SFXEnableIcon)
        .Field("SFXDisableIcon", &VolumerControllers::SFXDisableIcon)
        .Field("EnableBase", &VolumerControllers::EnableBase)
        .Field("DisableBase", &VolumerControllers::DisableBase)
        .Field("Music", &VolumerControllers::Music)
        .Field("muscAudiSource", &VolumerControllers::muscAudiSource)
        .Field("Musics", &VolumerControllers::Musics)
        .Field("sfx", &VolumerControllers::sfx)
        .Field("MusicText", &VolumerControllers::MusicText)
        .Field("MusicListBG", &VolumerControllers::MusicListBG)
        .Op("MusicControl", &VolumerControllers::MusicControl)
        .Op("SfxController", &VolumerControllers::SfxController)
        .Op("musicDisableFn", &VolumerControllers::musicDisableFn)
        .Op("SFXDisableFn", &VolumerControllers::SFXDisableFn)
        .Op("RightButton", &VolumerControllers::RightButton)
        .Op("LeftButton", &VolumerControllers::LeftButton)
        .Op("ValueChanger", &VolumerControllers::ValueChanger)
        .Check([](VolumerControllers& v, rc::FieldSink& sink, const std::string& path) {
            // The title table has seven entries, one per track, in order.
            if (!v.Musics.empty() && v.Musics.size() != kTitles.size())
                sink.Fail(path + "/fields/Musics", "holds " + std::to_string(v.Musics.size()) + " tracks; the titles name 7");
            // Every path is tried and each failure is reported under its own index, so one bad
            // track does not hide another.
            for (size_t i = 0; i < v.Musics.size(); ++i) {
                std::string error;
                if (!sink.LoadResource(typeid(rc::AudioClip), v.Musics[i], error)) sink.Fail(path + "/fields/Musics/" + std::to_string(i), error);
            }
            // Only a controller with a switch button needs the second source, because its switches
            // play the click through sfx[1].
            const bool hasControls = v.MusicBtn || v.SFXBtn;
            if (hasControls && v.sfx.size() < 2) sink.Fail(path + "/fields/sfx", "needs at least two sources: the second is the click");
            // Pairs each sprite with its field name so a failure can point at the exact field.
            const std::pair<const char*, const std::string*> icons[] = {{"MusicEnableIcon", &v.MusicEnableIcon},
                                                                        {"MusicDisableIcon", &v.MusicDisableIcon},
                                                                        {"SFXEnableIcon", &v.SFXEnableIcon},
                                                                        {"SFXDisableIcon", &v.SFXDisableIcon},
                                                                        {"EnableBase", &v.EnableBase},
                                                                        {"DisableBase", &v.DisableBase}};
            for (const auto& [field, sprite] : icons) {
                std::string error;
                // An empty name is accepted as not set; only a name that is given has to load.
                if (!sprite->empty() && !sink.LoadResource(typeid(rc::Sprite), *sprite, error)) sink.Fail(path + "/fields/" + field, error);
            }
        });
}

} // namespace game
