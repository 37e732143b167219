/*
 * Decides from its three flags alone; the caller queries rights and launches the copy.
 */
#include "app/elevated_copy.h"

bool StartsElevatedCopy(bool refusedForRights, bool elevated, bool marked) {
  return refusedForRights && !elevated && !marked;
}
