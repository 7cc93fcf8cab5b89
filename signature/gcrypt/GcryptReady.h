#pragma once

// Starts libgcrypt once, from whichever thread asks first; false where the
// library present is older than the one the program was built with.
bool GcryptReady();
