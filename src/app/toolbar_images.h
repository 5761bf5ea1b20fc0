#pragma once
// Pure picture work behind the page toolbar's buttons, over plain bytes so
// it runs (and is tested) without a display.
//
// Layout of a DibImage: 24-bit pixels stored blue, green, red; each row is
// exactly width * 3 bytes (no padding); row 0 is the BOTTOM row, so row
// numbers count from the bottom edge (device-independent bitmap order).
//
// Toolbar geometry the blend assumes (CXToolBar lays its buttons out the
// same way so the blended pictures line up with the real background):
// the first image starts kBlendStartX pixels from the left edge and
// kBlendBottomRow rows above the bottom of the background; a separator is
// kSeparatorWidth wide; a button is kButtonExtraWidth wider than its image.
#include <cstdint>
#include <vector>

namespace koten {

constexpr int kBlendStartX = 3;
constexpr int kBlendBottomRow = 4;
constexpr int kSeparatorWidth = 6;
constexpr int kButtonExtraWidth = 7;

struct BgrColor {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
};

struct DibImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;  // width * height * 3 bytes, bottom row first

    DibImage() = default;
    DibImage(int w, int h);  // filled with black; negative sizes give 0 x 0
    // True when both sizes are positive and bits holds exactly width*height*3.
    bool IsValid() const;
    // Pixel at column x and row y counted from the bottom; no bounds check.
    std::uint8_t* Pixel(int x, int y) { return bits.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    const std::uint8_t* Pixel(int x, int y) const {
        return bits.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

// Replaces every key-coloured pixel of the strip's images by the piece of
// background that lies behind that button on the toolbar. buttonCommands
// lists the toolbar's items in order (0 = separator). A key pixel whose
// background position falls outside the background takes buttonFace.
// background == nullptr (no background set) leaves the strip unchanged and
// returns true. Returns false, changing nothing, when the strip or the
// background is not a valid 24-bit DibImage or the image size is not
// positive. The walk stops when the strip's images (width / imageWidth)
// are used up or the buttons run out.
bool BlendOntoBackground(DibImage& strip, const DibImage* background, BgrColor key,
                         const std::vector<int>& buttonCommands, int imageWidth,
                         int imageHeight, BgrColor buttonFace);

// Turns every pixel to grey: (blue*117 + green*601 + red*306) >> 10 in all
// three bytes. Returns false, changing nothing, for an invalid strip.
bool MakeGrayImages(DibImage& strip);

}  // namespace koten
