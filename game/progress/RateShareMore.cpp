/*
 * Shares a plain-text message through Android's share chooser. Share plays the button sound and
 * starts a coroutine, which builds a send intent from subject and body over the bridge, wraps it
 * in a chooser and starts that from the current activity.
 */
#include "game/progress/RateShareMore.h"

#include "engine/platform/AndroidBridge.h"
#include "game/sound/Audio.h"
#include "game/sound/NewVolumerControllers.h"

namespace game {

void RateShareMore::Share() {
    NewVolumerControllers::Play(Audio::BUTTON);
    StartCoroutine(ShareAndroidText());
}

rc::Routine RateShareMore::ShareAndroidText() {
    // The wait puts the Android calls after the rest of the frame's work, when Share has already
    // returned.
    co_await rc::EndOfFrame{};
    rc::AndroidBridge* bridge = engine().Service<rc::AndroidBridge>();
    if (!bridge) {
        engine().log().Error("RateShareMore: no Android bridge, nothing shared");
        co_return;
    }
    const char* intentClass = "android.content.Intent";
    rc::AndroidRef intent = bridge->New(intentClass);
    // Without an intent there is nothing to fill, so the share ends here with no log line.
    if (!intent) co_return;
    bridge->Call(intent, "setAction", {bridge->GetStatic(intentClass, "ACTION_SEND")});
    bridge->Call(intent, "setType", {std::string("text/plain")});
    bridge->Call(intent, "putExtra", {bridge->GetStatic(intentClass, "EXTRA_SUBJECT"), subject});
    bridge->Call(intent, "putExtra", {bridge->GetStatic(intentClass, "EXTRA_TEXT"), body});
    rc::AndroidRef activity = bridge->CurrentActivity();
    rc::AndroidValue chooser = bridge->CallStatic(intentClass, "createChooser", {intent, std::string(kChooserTitle)});
    // The chooser, itself an intent wrapping the send intent, is what gets started.
    bridge->Call(activity, "startActivity", {chooser});
}

void RateShareMore::Register(rc::TypeRegistry& types) {
    types.Add<RateShareMore>("RateShareMore")
        .Field("subject", &RateShareMore::subject)
        .Field("body", &RateShareMore::body)
        .Op("Share", &RateShareMore::Share);
}

} // namespace game
