/*
 * Edits 24-bit button pictures in place: one routine puts the toolbar's background behind the
 * buttons, the other turns a strip grey. Both check the strip before touching a byte. Where one
 * strip needs both, blending has to come first, since greying would change a coloured key and no
 * pixel would match it any more.
 */
#include "app/toolbar_images.h"

namespace koten {

DibImage::DibImage(int w, int h) {
    if (w > 0 && h > 0) {
        width = w;
        height = h;
        bits.assign(static_cast<std::size_t>(w) * h * 3, 0);
    }
}

bool DibImage::IsValid() const {
    return width > 0 && height > 0 &&
           bits.size() == static_cast<std::size_t>(width) * height * 3;
}

bool BlendOntoBackground(DibImage& strip, const DibImage* background, BgrColor key,
                         const std::vector<int>& buttonCommands, int imageWidth,
                         int imageHeight, BgrColor buttonFace) {
    if (background == nullptr) return true;
    if (!strip.IsValid() || !background->IsValid() || imageWidth <= 0 || imageHeight <= 0)
        return false;

    // Whole images only: a strip 50 wide with images 16 wide counts 3, and the last 2 columns are
    // left alone.
    const int imageCount = strip.width / imageWidth;
    // A strip lower than the images only has its own rows to blend.
    const int rows = imageHeight < strip.height ? imageHeight : strip.height;
    int x = kBlendStartX;
    int image = 0;
    for (int command : buttonCommands) {
        if (image >= imageCount) break;
        // A separator moves x on but not image, because the strip holds no picture for it.
        if (command == 0) {
            x += kSeparatorWidth;
            continue;
        }
        for (int k = 0; k < rows; ++k) {
            for (int j = 0; j < imageWidth; ++j) {
                std::uint8_t* p = strip.Pixel(image * imageWidth + j, k);
                if (p[0] != key.blue || p[1] != key.green || p[2] != key.red) continue;
                const int bx = x + j;
                const int by = k + kBlendBottomRow;
                // Only the upper bounds need a test, as x starts at 3 and grows and k starts at 0.
                if (bx < background->width && by < background->height) {
                    const std::uint8_t* b = background->Pixel(bx, by);
                    p[0] = b[0];
                    p[1] = b[1];
                    p[2] = b[2];
                } else {
                    p[0] = buttonFace.blue;
                    p[1] = buttonFace.green;
                    p[2] = buttonFace.red;
                }
            }
        }
        // With images 16 wide the buttons' pictures start at 3, 26 and 49; a separator after the
        // first moves the second to 32.
        x += imageWidth + kButtonExtraWidth;
        ++image;
    }
    return true;
}

bool MakeGrayImages(DibImage& strip) {
    if (!strip.IsValid()) return false;
    for (std::size_t i = 0; i + 2 < strip.bits.size(); i += 3) {
        // The weights add up to 1024, so the shift brings white back to exactly 255.
        const unsigned gray = (strip.bits[i] * 117u + strip.bits[i + 1] * 601u +
                               strip.bits[i + 2] * 306u) >> 10;
        const auto g = static_cast<std::uint8_t>(gray > 255u ? 255u : gray);
        strip.bits[i] = g;
        strip.bits[i + 1] = g;
        strip.bits[i + 2] = g;
    }
    return true;
}

}  // namespace koten
