// Blending button pictures onto the toolbar background and greying them:
// pure byte work, checked against the toolbar geometry the blend assumes
// (toolbar_images.h) and the DIB byte order. That the geometry matches the
// laid-out bar on screen is frame_widgets_test's part.
#include <QImage>
#include <QtTest>

#include "app/command_ids.h"
#include "app/scrolltoolbar.h"
#include "app/toolbar_images.h"
#include "app/xtoolbar.h"

using namespace koten;

namespace {

const BgrColor kKey{255, 0, 255};
const BgrColor kFace{0xc0, 0xc1, 0xc2};

// Every background pixel names its own position: blue = x low byte,
// green = x high byte, red = y (row from the bottom).
DibImage PositionBackground(int width, int height) {
    DibImage dib(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = dib.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x & 0xff);
            p[1] = static_cast<std::uint8_t>(x >> 8);
            p[2] = static_cast<std::uint8_t>(y);
        }
    return dib;
}

DibImage FilledStrip(int images, int size, BgrColor c) {
    DibImage dib(images * size, size);
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x) {
            std::uint8_t* p = dib.Pixel(x, y);
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
        }
    return dib;
}

bool IsColor(const std::uint8_t* p, BgrColor c) {
    return p[0] == c.blue && p[1] == c.green && p[2] == c.red;
}

int BackgroundX(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
int BackgroundY(const std::uint8_t* p) { return p[2]; }

}  // namespace

class ToolbarImagesTest : public QObject {
    Q_OBJECT
private slots:
    void blendPlacesEveryButtonOfThePageToolbar();
    void blendUsesButtonFaceOutsideTheBackground_data();
    void blendUsesButtonFaceOutsideTheBackground();
    void blendReplacesOnlyExactKeyPixels();
    void blendStopsWhenStripImagesRunOut();
    void blendWithoutBackgroundOrWithBadInput();
    void grayImages_data();
    void grayImages();
    void dibAdapterKeepsBottomUpBgrOrder();
};

void ToolbarImagesTest::blendPlacesEveryButtonOfThePageToolbar() {
    // The page toolbar's real layout (separators included) on the 600 x 47
    // background with twelve 40 x 40 key-coloured images: each image takes one
    // unbroken 40 x 40 piece of the background, kBlendBottomRow rows above
    // its bottom, the first kBlendStartX from the left edge; the pieces go
    // left to right without overlapping, and a separator between two
    // buttons widens the step from one piece to the next.
    const DibImage background = PositionBackground(600, 47);
    DibImage strip = FilledStrip(12, 40, kKey);
    const std::vector<int>& layout = CSCrollToolBar::ButtonLayout();
    QVERIFY(BlendOntoBackground(strip, &background, kKey, layout, 40, 40, kFace));
    int left[12];
    for (int i = 0; i < 12; ++i) {
        left[i] = BackgroundX(strip.Pixel(i * 40, 0));
        for (int k : {0, 17, 39}) {
            for (int j : {0, 21, 39}) {
                const std::uint8_t* p = strip.Pixel(i * 40 + j, k);
                QCOMPARE(BackgroundX(p), left[i] + j);
                QCOMPARE(BackgroundY(p), k + kBlendBottomRow);
            }
        }
    }
    QCOMPARE(left[0], kBlendStartX);
    // Steps between neighbouring buttons, and whether a separator lies
    // between them in the layout.
    int image = 0;
    bool separated = false;
    int plainStep = -1, separatedStep = -1;
    for (int id : layout) {
        if (id == 0) {
            separated = image > 0;
            continue;
        }
        if (image >= 12) break;
        if (image > 0) {
            const int step = left[image] - left[image - 1];
            QVERIFY(step >= 40);
            int& same = separated ? separatedStep : plainStep;
            if (same < 0) same = step;
            QCOMPARE(step, same);  // every step of its kind alike
        }
        separated = false;
        ++image;
    }
    QVERIFY(plainStep > 0 && separatedStep > plainStep);
}

void ToolbarImagesTest::blendUsesButtonFaceOutsideTheBackground_data() {
    QTest::addColumn<int>("bgWidth");
    QTest::addColumn<int>("bgHeight");
    QTest::addColumn<int>("firstFaceColumn");  // of image 1 (at x = 50), -1 none
    QTest::addColumn<int>("firstFaceRow");     // from the bottom, -1 none
    QTest::newRow("full background") << 600 << 47 << -1 << -1;
    QTest::newRow("narrow: image 1 half outside") << 70 << 47 << 20 << -1;
    QTest::newRow("low: top rows outside") << 600 << 40 << -1 << 36;
}

void ToolbarImagesTest::blendUsesButtonFaceOutsideTheBackground() {
    QFETCH(int, bgWidth);
    QFETCH(int, bgHeight);
    QFETCH(int, firstFaceColumn);
    QFETCH(int, firstFaceRow);
    const DibImage background = PositionBackground(bgWidth, bgHeight);
    DibImage strip = FilledStrip(2, 40, kKey);
    QVERIFY(BlendOntoBackground(strip, &background, kKey, {ID_SELECT_ALL, ID_EDIT_COPY}, 40, 40,
                                kFace));
    for (int k = 0; k < 40; ++k) {
        for (int j = 0; j < 40; ++j) {
            const std::uint8_t* p = strip.Pixel(40 + j, k);
            const bool outside = (firstFaceColumn >= 0 && j >= firstFaceColumn) ||
                                 (firstFaceRow >= 0 && k >= firstFaceRow);
            if (outside) {
                QVERIFY2(IsColor(p, kFace), qPrintable(QStringLiteral("j=%1 k=%2").arg(j).arg(k)));
            } else {
                QCOMPARE(BackgroundX(p), 50 + j);
                QCOMPARE(BackgroundY(p), k + 4);
            }
        }
    }
}

void ToolbarImagesTest::blendReplacesOnlyExactKeyPixels() {
    const DibImage background = PositionBackground(600, 47);
    // Checkerboard of key and near-key pixels (blue one off) in image 0.
    const BgrColor nearKey{254, 0, 255};
    DibImage strip = FilledStrip(1, 40, kKey);
    for (int k = 0; k < 40; ++k)
        for (int j = 0; j < 40; ++j)
            if ((j + k) % 2) {
                std::uint8_t* p = strip.Pixel(j, k);
                p[0] = nearKey.blue;
            }
    QVERIFY(BlendOntoBackground(strip, &background, kKey, {ID_PRINT}, 40, 40, kFace));
    for (int k = 0; k < 40; ++k)
        for (int j = 0; j < 40; ++j) {
            const std::uint8_t* p = strip.Pixel(j, k);
            if ((j + k) % 2)
                QVERIFY(IsColor(p, nearKey));
            else
                QCOMPARE(BackgroundX(p), 3 + j);
        }

    // A strip without any key pixel comes back unchanged.
    DibImage plain = FilledStrip(3, 40, BgrColor{10, 20, 30});
    const std::vector<std::uint8_t> before = plain.bits;
    QVERIFY(BlendOntoBackground(plain, &background, kKey, {1, 0, 2, 3}, 40, 40, kFace));
    QVERIFY(plain.bits == before);
}

void ToolbarImagesTest::blendStopsWhenStripImagesRunOut() {
    const DibImage background = PositionBackground(600, 47);
    // More buttons than images: only the two images are touched (and no
    // read beyond the strip happens).
    DibImage two = FilledStrip(2, 40, kKey);
    QVERIFY(BlendOntoBackground(two, &background, kKey, CSCrollToolBar::ButtonLayout(), 40, 40,
                                kFace));
    QCOMPARE(BackgroundX(two.Pixel(40, 0)), 50);

    // More images than buttons: images after the last button stay keyed.
    // Leading separators shift the first button by 6 each.
    DibImage three = FilledStrip(3, 40, kKey);
    QVERIFY(BlendOntoBackground(three, &background, kKey, {0, 0, ID_PRINT}, 40, 40, kFace));
    QCOMPARE(BackgroundX(three.Pixel(0, 0)), 15);
    QVERIFY(IsColor(three.Pixel(40, 0), kKey));
    QVERIFY(IsColor(three.Pixel(119, 39), kKey));
}

void ToolbarImagesTest::blendWithoutBackgroundOrWithBadInput() {
    DibImage strip = FilledStrip(1, 40, kKey);
    const std::vector<std::uint8_t> before = strip.bits;
    QVERIFY(BlendOntoBackground(strip, nullptr, kKey, {ID_PRINT}, 40, 40, kFace));
    QVERIFY(strip.bits == before);

    const DibImage background = PositionBackground(600, 47);
    DibImage broken = strip;
    broken.bits.pop_back();  // a row shorter than width * 3
    QVERIFY(!BlendOntoBackground(broken, &background, kKey, {ID_PRINT}, 40, 40, kFace));
    DibImage brokenBackground = background;
    brokenBackground.height = 48;
    QVERIFY(!BlendOntoBackground(strip, &brokenBackground, kKey, {ID_PRINT}, 40, 40, kFace));
    QVERIFY(!BlendOntoBackground(strip, &background, kKey, {ID_PRINT}, 0, 40, kFace));
    QVERIFY(strip.bits == before);
    QVERIFY(!DibImage(-1, 5).IsValid());
}

void ToolbarImagesTest::grayImages_data() {
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("grey");
    QTest::newRow("white") << 255 << 255 << 255 << 255;
    QTest::newRow("black") << 0 << 0 << 0 << 0;
    QTest::newRow("red") << 0 << 0 << 255 << 76;     // 255 * 306 >> 10
    QTest::newRow("green") << 0 << 255 << 0 << 149;  // 255 * 601 >> 10
    QTest::newRow("blue") << 255 << 0 << 0 << 29;    // 255 * 117 >> 10
    QTest::newRow("magenta") << 255 << 0 << 255 << 105;
    QTest::newRow("mixed") << 10 << 200 << 100 << 148;  // (1170+120200+30600) >> 10
}

void ToolbarImagesTest::grayImages() {
    QFETCH(int, blue);
    QFETCH(int, green);
    QFETCH(int, red);
    QFETCH(int, grey);
    DibImage strip = FilledStrip(2, 3, BgrColor{static_cast<std::uint8_t>(blue),
                                                static_cast<std::uint8_t>(green),
                                                static_cast<std::uint8_t>(red)});
    QVERIFY(MakeGrayImages(strip));
    for (std::uint8_t b : strip.bits) QCOMPARE(int(b), grey);

    DibImage broken = strip;
    broken.width = 7;
    const std::vector<std::uint8_t> before = broken.bits;
    QVERIFY(!MakeGrayImages(broken));
    QVERIFY(broken.bits == before);
}

void ToolbarImagesTest::dibAdapterKeepsBottomUpBgrOrder() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixel(0, 0, qRgb(255, 0, 0));    // top-left: red
    image.setPixel(2, 1, qRgb(0, 0, 255));    // bottom-right: blue
    image.setPixel(1, 1, qRgb(1, 2, 3));
    const DibImage dib = DibFromImage(image);
    QVERIFY(dib.IsValid());
    QCOMPARE(dib.width, 3);
    QCOMPARE(dib.height, 2);
    QVERIFY(IsColor(dib.Pixel(0, 1), BgrColor{0, 0, 255}));  // top row is row 1
    QVERIFY(IsColor(dib.Pixel(2, 0), BgrColor{255, 0, 0}));
    QVERIFY(IsColor(dib.Pixel(1, 0), BgrColor{3, 2, 1}));
    const QImage back = ImageFromDib(dib);
    QCOMPARE(back.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(back.pixel(2, 1), qRgb(0, 0, 255));
    QCOMPARE(back.pixel(1, 1), qRgb(1, 2, 3));
    QVERIFY(!DibFromImage(QImage()).IsValid());
}

QTEST_GUILESS_MAIN(ToolbarImagesTest)
#include "toolbar_images_test.moc"
