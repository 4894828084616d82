/*
 * Builds the table of callable methods once, on first use, and shares it.
 */
#include "remoteconfig/CBMessages.h"

const velmora::MethodTable& CBMessages::callableMethods() {
  static const velmora::MethodTable t{"CBMessages",
                                      {velmora::method("showInterstitial", &CBMessages::showInterstitial)}};
  return t;
}
