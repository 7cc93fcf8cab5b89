#include "Voices.h"

#include "Words.h"

std::string Say(const TVoices& voices, TVoice voice, std::initializer_list<std::string> values) {
  const char* text = voice == TVoice::Operator ? voices.Operator : voices.Record;
  if (text == nullptr) return {};
  return FillList(voice == TVoice::Operator ? Tr(voices.Context, text) : std::string(text), values);
}
