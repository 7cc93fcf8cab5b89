#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A text of at most N characters held inside its record, so that copying the
// record is a plain value copy. Longer texts are cut.
template <std::size_t N>
class TFixedText {
 public:
  TFixedText() = default;
  TFixedText(std::string_view text) { assign(text); }  // NOLINT: reads like a text field
  TFixedText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  std::string_view view() const { return {FChars.data(), FLength}; }
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return FLength; }
  bool empty() const { return FLength == 0; }
  static constexpr std::size_t capacity() { return N; }

  friend bool operator==(const TFixedText& a, std::string_view b) { return a.view() == b; }

 private:
  void assign(std::string_view text) {
    FLength = std::min(text.size(), N);
    std::copy_n(text.data(), FLength, FChars.data());
  }

  std::array<char, N> FChars{};
  std::size_t FLength = 0;
};
