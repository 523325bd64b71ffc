// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace quelta::engine {

// How the transcript RichEdit4 marks each utterance of an exchange.
inline constexpr std::string_view transcriptUserMark = "USER:     ";
inline constexpr std::string_view transcriptCpuMark = "CPU:     ";

} // namespace quelta::engine
