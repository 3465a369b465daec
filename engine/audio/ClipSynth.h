#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace rc {

// Renders a mono clip from a recipe, so content can name sounds without binary files.
//
// A tone: {"wave": "sine|square|saw|triangle|noise|rest", "freq": 880, "freqEnd": 440,
//          "seconds": 0.2, "attack": 0.01, "decay": 0.15, "volume": 0.8, "seed": 1}
//   wave     = "sine"   "rest" is silence (a pause in a jingle)
//   freq     = 440      Hz at the start; for noise, how often a new random value is drawn
//   freqEnd  = freq     Hz at the end, swept linearly
//   seconds             required, up to 30
//   attack   = 0.005    seconds of linear fade-in
//   decay    = 0.02     seconds of linear fade-out at the end; 0 for none (loops)
//   volume   = 0.8      peak, 0..1
//   seed     = 1        noise seed: the same recipe always renders the same samples
// {"layers": [recipe, ...]} mixes recipes over each other (as long as the longest);
// {"notes": [recipe, ...]} plays them one after another. Both nest, 8 deep; a "layers" list
// holds at most 16 recipes, a "notes" list 4096, and a clip renders at most 1200 seconds of
// tones in all (each layer counted), so no recipe can take minutes to render.
// Null with "<jsonPath>/...: what is wrong" for a bad recipe.
std::shared_ptr<AudioClip> SynthesizeClip(const nlohmann::json& recipe, std::string name, const std::string& jsonPath,
                                          std::string& error);

} // namespace rc
