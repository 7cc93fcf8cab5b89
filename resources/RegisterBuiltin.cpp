#include "RcDane.h"
#include "Resources.h"

void RegisterBuiltinPackage() { RegisterResource("RC_DANE", RcDaneBytes()); }
