#include "engine/ads/AdOverlay.h"

#include "engine/ads/AdNetwork.h"

namespace rc {

void AdOverlay::Update(AdNetwork&) {}

} // namespace rc
