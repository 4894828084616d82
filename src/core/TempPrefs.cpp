/*
 * Writes 0 over the stored counter each time the component starts.
 */
#include "core/TempPrefs.h"

#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"

void TempPrefs::start() { app().prefs().setInt(TempForAd, 0); }
