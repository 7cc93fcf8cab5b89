#pragma once

#include <string>

#include "AdapterLatency.h"

// The advice for an adapter whose latency timer holds the module's answers
// back, in the operator's language: where the timer is lowered on the
// system that reported it. Empty where there is nothing to advise.
std::string AdapterLatencyHint(const TAdapterLatency& facts);
