#pragma once

namespace platform {

// Positions and sizes that the program states in twips, at 15 twips a pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

}  // namespace platform
