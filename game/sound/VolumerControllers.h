#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace game {

// The music and effects settings: two volume sliders, two on/off buttons that remember the
// last audible volume, and the chooser of the music track. It applies the stored choices when
// its scene starts and stores every change at once, so they hold at the next start.
//
// It sits on an object that is active from the start (not on the panel, which may be hidden),
// so a scene's sound follows the stored settings before its panel is ever opened.
class VolumerControllers : public rc::Behaviour {
public:
    static inline rc::Ref<VolumerControllers> Instance;  // set at start; its sfx[1] is the click

    rc::Ref<rc::Slider> MusicSlider;        // = none  music volume
    rc::Ref<rc::Slider> SFXslider;          // = none  effects volume
    rc::Ref<rc::Button> MusicBtn;           // = none  music on/off; its child "Icon" shows the state
    std::string MusicEnableIcon;            // = ""    sprite path of the music-on icon
    std::string MusicDisableIcon;           // = ""    sprite path of the music-off icon
    rc::Ref<rc::Button> SFXBtn;             // = none  effects on/off; child "Icon" as above
    std::string SFXEnableIcon;              // = ""
    std::string SFXDisableIcon;             // = ""
    // The buttons' own base while their channel is on and while it is silent (empty: left as the
    // scene has it), so a silent channel looks off at a glance, not only by its small glyph.
    std::string EnableBase;                 // = ""
    std::string DisableBase;                // = ""
    rc::Ref<rc::AudioSource> Music;         // = none  its volume follows the music slider
    rc::Ref<rc::GameObject> muscAudiSource; // = none  its AudioSource plays the chosen track
    // The tracks' resource paths, in title order. A track is loaded when it is first chosen:
    // seven minute-long tracks loaded with the scene would cost every start their synthesis.
    std::vector<std::string> Musics;
    int32_t musicNo = 0;                    // = 0     index of the chosen track
    std::vector<rc::Ref<rc::AudioSource>> sfx;  // volumes follow the effects slider; [1] clicks
    rc::Ref<rc::Text> MusicText;            // = none  the chosen track's title
    rc::Ref<rc::Image> MusicListBG;         // = none  its Animator runs only while music is on
    bool mDisable = false;                  // true while music is on (despite the name)

    static constexpr std::array<std::string_view, 7> kTitles{"About Ordier",    "Bike Rides", "Tamzel The worm", "Locally Sources",
                                                             "Vacation",        "Weekend in City", "Vacation2"};

    void Start() override;
    void OnDestroy() override;

    void MusicControl();
    void SfxController();
    void musicDisableFn();
    void SFXDisableFn();
    void RightButton();
    void LeftButton();
    void ValueChanger();

    static void Register(rc::TypeRegistry& types);

private:
    float MusicMin() const;
    float SfxMin() const;
    // A stored volume as the slider would take it; NaN (a damaged value) reads as absent.
    float StoredVolume(std::string_view key, float def) const;
    // A damaged save (a volume outside the slider's range, a track index outside the table)
    // gets an error line; the value itself is then clamped or replaced where it is read.
    void ReportDamagedVolume(std::string_view key, const rc::Slider& slider) const;
    void ReportDamagedTrack(int32_t stored) const;
    // The volume an on button restores: the remembered audible one, else what the scene gave.
    float RestoreVolume(std::string_view key, const rc::Slider* slider, float sceneVolume) const;
    // "mDisable"/"sfxDisable" as on (1) or off (0). Absent (a fresh install) or any other value
    // takes the state the channel's volume shows, so the first tap of a sounding channel
    // silences it.
    bool StoredOn(std::string_view key, float volume, float min) const;
    float MusicVolume() const;
    float SfxVolume() const;
    void SetIcon(const rc::Ref<rc::Button>& button, const std::string& sprite);
    // The on or off look of a channel's button: its icon and, where set, its base.
    void ShowChannel(const rc::Ref<rc::Button>& button, bool on, const std::string& onIcon, const std::string& offIcon);
    void ShowMusic(bool on);  // the music button's look for its channel on or silent
    void ShowSfx(bool on);    // the effects button's
    // A slider left just above its minimum (a drag to the end of the track stops a few pixels
    // short, the handle already sitting at the end) is taken as the minimum: the player meant
    // silence, and the off look shows it.
    static void SnapToSilence(rc::Slider* slider);
    void RunChooserAnimation(bool on);
    void PlayClick();
    void StartTrack(size_t index);

    float sceneMusicVolume_ = 1;  // the music source's own volume, before stored values
    float sceneSfxVolume_ = 1;    // the first effect source's own volume
};

} // namespace game
