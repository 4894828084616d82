#include "content/GameContent.h"

#include "platform/app/App.h"

void registerGameContent(velmora::App&) {}
