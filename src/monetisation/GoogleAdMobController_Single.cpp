#include "monetisation/GoogleAdMobController_Single.h"

#include "platform/engine/StaticResets.h"

velmora::Ref<GoogleAdMobController_Single> GoogleAdMobController_Single::instance;

VELMORA_STATIC_RESET(GoogleAdMobController_Single) { GoogleAdMobController_Single::instance = nullptr; }
