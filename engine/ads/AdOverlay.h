#pragma once

namespace rc {

class AdNetwork;

// Draws the ads on screen (banners, the full-screen placeholder, the consent form) as a UI
// canvas above the game's, and takes the input a full-screen ad or the form is owed.
class AdOverlay {
public:
    void Update(AdNetwork& network);
};

} // namespace rc
