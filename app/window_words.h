// The window's words: the front end's word record filled through Qt's
// translation, so that a translation file reaches every text the list, the
// queue and the build show.
#pragma once

#include "front/words.h"

namespace cartfolio::app {

// Built on first use from the translator installed at that time.
const Words& WindowWords();

}  // namespace cartfolio::app
