// Draws every picture of the program into resources/images/ and the still
// splash into resources/splash/; given a second folder, also the desktop
// icons into it (hicolor/NxN/apps/koten.png at the theme's usual sizes and
// hicolor/scalable/apps/koten.svg). Run it again after changing a drawing:
//
//   g++ -std=c++17 -O1 -fPIC resources/tools/make_pictures.cpp -o /tmp/make_pictures
//       $(pkg-config --cflags --libs Qt6Gui Qt6Svg)   (one command line;
//       Debian qt6-svg-dev)
//   QT_QPA_PLATFORM=offscreen /tmp/make_pictures resources desktop/icons
//
// The toolbar strips are drawn anti-aliased over the very piece of the
// toolbar background that lies behind each button (same geometry as the
// toolbar's blend: first image 3 pixels from the left, 4 above the bottom,
// buttons 47 pixels apart, 6-pixel separators); pixels the drawing does not
// cover are left magenta, the key colour, so the program's blend restores
// the background exactly and the edges need no keying.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Draws the program's pictures with QPainter and writes them as PNG files, plus one SVG icon. main
// paints the toolbar background first, because each button strip is blended onto pixels read back
// from it; the other pictures are independent drawings. Small drawing routines such as the book,
// the sheet, the round button and the seal are shared between pictures, and each sets the pens and
// brushes it needs on the painter it is given. The grain comes from one running number sequence,
// so the order in which grainy pictures are made decides their exact pixels. Failures are
// collected, and the exit code reports them at the end.
constexpr int kIcon = 40;
// Strip tells covered pixels from uncovered ones by this exact value, so no drawing may end up
// producing it.
const QColor kKey(255, 0, 255);
const QColor kInk(0x3b, 0x2f, 0x2a);
const QColor kIndigo(0x2c, 0x4a, 0x7e);
const QColor kIndigoLight(0x5b, 0x80, 0xc0);
const QColor kVermilion(0xc2, 0x3b, 0x22);
const QColor kPaper(0xff, 0xfd, 0xf6);
const QColor kGold(0xc9, 0xa2, 0x4a);
// Qt substitutes another family when this one is not installed, so the characters in the output
// depend on the fonts of the machine that runs the tool.
const QString kSerif = QStringLiteral("Noto Serif CJK JP");

// The fixed start makes every run give the same grain. The state runs on from picture to picture,
// so adding or reordering a grainy picture changes the grain of those made after it.
unsigned g_seed = 12345;
// One step of a linear congruential generator, relying on unsigned wrap-around. The low 16 bits
// are dropped because they repeat soonest, and the rest is mapped to -amplitude..amplitude. From
// the starting seed with amplitude 2, the upper half is 54236, 54236 % 5 is 1, and the result is
// -1.
int Noise(int amplitude) {
    g_seed = g_seed * 1103515245u + 12345u;
    return static_cast<int>((g_seed >> 16) % (2 * amplitude + 1)) - amplitude;
}

// Needed before qRgb and qRgba, which keep only the low 8 bits of a channel: 255 + 2 would
// otherwise come out as 1, a dark speck in a light area.
int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// One value is added to all three channels of a pixel, so the grain changes brightness and hardly
// the hue. The rows are read as QRgb, so the image must have a 32-bit format.
void AddNoise(QImage& image, int amplitude) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = Noise(amplitude);
            const QRgb p = line[x];
            line[x] = qRgba(Clamp(qRed(p) + n), Clamp(qGreen(p) + n), Clamp(qBlue(p) + n), qAlpha(p));
        }
    }
}

// Reports a failed write and returns false instead of stopping, so the caller can go on with the
// remaining pictures and still return an error at the end.
bool Save(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
    return true;
}

// A new QImage has undefined contents, so the fill is required. Strip depends on the premultiplied
// format when it reads the pixels of its canvases directly.
QImage NewCanvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// An opaque picture filled with a gradient plus fine grain, like paper.
QImage GrainyPicture(int w, int h, const QGradient& gradient, int grain) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), gradient);
    // Painting ends here, before AddNoise changes the same pixels through scanLine.
    p.end();
    AddNoise(image, grain);
    return image;
}

void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// The double frame of a printed leaf; returns the inside of the thin line.
QRectF LeafFrame(QPainter& p, const QRectF& outer, qreal thick, qreal gap, qreal thin) {
    const QColor frameInk(0x6b, 0x3a, 0x22);
    // Without this, a brush left over from earlier drawing would fill both rectangles and cover
    // the paper.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(frameInk, thick));
    p.drawRect(outer);
    p.setPen(QPen(frameInk, thin));
    // The gap runs from pen centre to pen centre, so the visible space is smaller: with thick 3.2,
    // gap 6 and thin 1.0 it is 6 - 1.6 - 0.5 = 3.9.
    const QRectF inner = outer.adjusted(gap, gap, -gap, -gap);
    p.drawRect(inner);
    return inner;
}

// ---------------------------------------------------------------- background

QImage ToolbarBackground() {
    // Varies only from top to bottom (plus fine grain), so it tiles
    // seamlessly across toolbars wider than 600 pixels.
    QImage image(600, 47, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 47);
    g.setColorAt(0.0, QColor(0xfb, 0xf7, 0xee));
    g.setColorAt(0.45, QColor(0xf2, 0xea, 0xd8));
    g.setColorAt(1.0, QColor(0xe1, 0xd2, 0xb2));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawLine(0, 0, 599, 0);
    p.setPen(QColor(0xa8, 0x8f, 0x66));
    p.drawLine(0, 46, 599, 46);
    // The light top row and the two dark bottom rows, 45 and 46, form the bevel. Strip reads only
    // rows 3 to 42, so none of them gets into a button image.
    p.setPen(QColor(0xc9, 0xb6, 0x90));
    p.drawLine(0, 45, 599, 45);
    p.end();
    AddNoise(image, 2);
    return image;
}

// ---------------------------------------------------------------- icons

void Sheet(QPainter& p, QRectF r, bool lines) {
    QPainterPath path;
    const qreal fold = 7;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, kPaper);
    g.setColorAt(1, QColor(0xee, 0xe6, 0xd2));
    p.setPen(QPen(kInk, 1.3));
    p.setBrush(g);
    p.drawPath(path);
    // The folded corner is left open on purpose: filling closes it anyway, while its diagonal edge
    // has already been stroked as part of the sheet's outline.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xd8, 0xcc, 0xb0));
    p.drawPath(corner);
    if (lines) {
        p.setPen(QPen(QColor(0x8a, 0x7a, 0x66), 1.6, Qt::SolidLine, Qt::RoundCap));
        // Text lines start below the fold and stop short of the bottom edge. For the sheet at top
        // 4 and height 25 in CopyIcon they fall at 15, 19.5 and 24; the next, 28.5, is past the
        // limit of 26.
        for (qreal y = r.top() + fold + 4; y < r.bottom() - 3; y += 4.5)
            p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
    }
}

void RoundButton(QPainter& p, QPointF c, qreal radius, QColor base, QColor light) {
    // The gradient's centre lies up and to the left of the button's centre, so the light colour
    // gathers there and the ball looks lit from that side.
    QRadialGradient g(c.x() - radius * 0.35, c.y() - radius * 0.45, radius * 1.6);
    g.setColorAt(0, light);
    g.setColorAt(1, base);
    p.setPen(QPen(base.darker(150), 1.2));
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
    // Glass highlight on the upper half.
    QPainterPath shine;
    // The ellipse reaches from 0.92 radius above the centre to just above it, and so stays inside
    // the button. Its white fades to nothing at the centre line, leaving no visible lower edge.
    shine.addEllipse(QRectF(c.x() - radius * 0.7, c.y() - radius * 0.92, radius * 1.4, radius * 0.9));
    QLinearGradient s(0, c.y() - radius, 0, c.y());
    s.setColorAt(0, QColor(255, 255, 255, 150));
    s.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(s);
    p.drawPath(shine);
}

void Triangle(QPainter& p, QPointF tip, qreal size, int direction /*-1 left, 1 right*/, QColor c) {
    QPainterPath t;
    t.moveTo(tip);
    t.lineTo(tip.x() - direction * size, tip.y() - size);
    t.lineTo(tip.x() - direction * size, tip.y() + size);
    t.closeSubpath();
    p.setPen(QPen(c, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPath(t);
}

// A thread-bound book seen from the front: indigo cover, white title slip,
// stitches along the right edge (bound on the right, as these books are).
void ThreadBoundBook(QPainter& p, QRectF r) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(0xf0, 0xe6, 0xcc));
    // The page block goes first, shifted right and down, so that the cover hides all but a thin
    // rim of it along those two edges.
    p.drawRoundedRect(r.translated(1.5, 1.5), 1.5, 1.5);  // page block
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, kIndigoLight);
    g.setColorAt(1, kIndigo);
    p.setBrush(g);
    p.drawRoundedRect(r, 1.5, 1.5);
    const QRectF slip(r.left() + r.width() * 0.18, r.top() + r.height() * 0.12, r.width() * 0.22,
                      r.height() * 0.55);
    p.setPen(QPen(QColor(0x9a, 0x8a, 0x70), 0.8));
    p.setBrush(kPaper);
    p.drawRect(slip);
    p.setPen(QPen(QColor(0xf4, 0xee, 0xe0), 1.1));
    // The binding line stands 14% of the width in from the right edge, and four stitches run from
    // it to the edge at fifths of the height. For a book at top 5 and height 28 they lie at 10.6,
    // 16.2, 21.8 and 27.4.
    const qreal sx = r.right() - r.width() * 0.14;
    p.drawLine(QPointF(sx, r.top() + 1), QPointF(sx, r.bottom() - 1));
    for (int i = 1; i <= 4; ++i) {
        const qreal y = r.top() + r.height() * i / 5.0;
        p.drawLine(QPointF(sx, y), QPointF(r.right(), y));
    }
}

// direction is -1 or 1 and moves the book to one side and the round button to the other, so the
// arrow sits over the lower corner on the side it points to.
void VolumeIcon(QPainter& p, int direction) {
    ThreadBoundBook(p, QRectF(direction > 0 ? 6 : 10, 5, 22, 28));
    // Double arrow over the lower corner.
    const QPointF c(direction > 0 ? 27 : 13, 28);
    RoundButton(p, c, 9.5, kVermilion, QColor(0xf0, 0x80, 0x60));
    const QColor w(255, 255, 255);
    // The two triangles nearly touch: for direction 1 the centre is x 27, the front one spans 28.3
    // to 32.5 and the rear one 23.8 to 28.
    Triangle(p, QPointF(c.x() + direction * 5.5, c.y()), 4.2, direction, w);
    Triangle(p, QPointF(c.x() + direction * 1.0, c.y()), 4.2, direction, w);
}

void PageIcon(QPainter& p, int direction) {
    const QPointF c(20, 20);
    RoundButton(p, c, 15, kIndigo, kIndigoLight);
    Triangle(p, QPointF(c.x() + direction * 7.5, c.y()), 7.5, direction, QColor(255, 255, 255));
}

// An arrow of the hit and result buttons, shaded indigo across its width.
void FillArrow(QPainter& p, const QPainterPath& arrow, qreal x, qreal halfWidth) {
    // The gradient runs only sideways, so arrows pointing up and down get the same shading. Beyond
    // halfWidth the end colours simply continue.
    QLinearGradient g(x - halfWidth, 0, x + halfWidth, 0);
    g.setColorAt(0, kIndigoLight);
    g.setColorAt(1, kIndigo);
    p.setPen(QPen(kIndigo.darker(140), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(arrow);
}

void HitIcon(QPainter& p, int direction /*-1 up, 1 down*/) {
    // A marked hit as the page shows it: red character on grey.
    const QRectF box(4, 9, 22, 22);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(QColor(0xd4, 0xd4, 0xd4));
    p.drawRoundedRect(box, 3, 3);
    QFont f(kSerif);
    f.setPixelSize(18);
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(QColor(0xe0, 0x10, 0x10));
    // Only the top edge of the box is moved, by 1, so the centred character rises by half a unit.
    p.drawText(box.adjusted(0, -1, 0, 0), Qt::AlignCenter, QStringLiteral("字"));
    // Arrow: up to the previous hit, down to the next.
    const qreal x = 31;
    const qreal tipY = direction < 0 ? 6 : 34;
    QPainterPath a;
    a.moveTo(x, tipY);
    // Every offset is measured back from the tip, so one outline serves both directions. Down: tip
    // 34, head ends at 26, shaft at 12. Up: tip 6, head ends at 14, shaft at 28.
    a.lineTo(x - 6.5, tipY - direction * 8);
    a.lineTo(x - 2.5, tipY - direction * 8);
    a.lineTo(x - 2.5, tipY - direction * 22);
    a.lineTo(x + 2.5, tipY - direction * 22);
    a.lineTo(x + 2.5, tipY - direction * 8);
    a.lineTo(x + 6.5, tipY - direction * 8);
    a.closeSubpath();
    FillArrow(p, a, x, 6);
}

void ResultIcon(QPainter& p, int direction /*-1 previous, 1 next*/) {
    // Another result's page: a sheet with a marked hit, and the arrow of the
    // hit buttons, doubled.
    Sheet(p, QRectF(3, 5, 21, 30), false);
    const QRectF box(6.5, 15, 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd4, 0xd4, 0xd4));
    p.drawRect(box);
    QFont f(kSerif);
    f.setPixelSize(12);
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(QColor(0xe0, 0x10, 0x10));
    p.drawText(box, Qt::AlignCenter, QStringLiteral("字"));
    const qreal x = 31;
    for (int k = 0; k < 2; ++k) {
        // The first arrowhead has its tip at the outer end and the second follows 9 units behind
        // it. As each is 8 long, one unit stays free: for next, 27 to 35 and 18 to 26; for
        // previous, 5 to 13 and 14 to 22.
        const qreal tipY = (direction < 0 ? 5 : 35) - direction * 9 * k;
        QPainterPath a;
        a.moveTo(x, tipY);
        a.lineTo(x - 7, tipY - direction * 8);
        a.lineTo(x + 7, tipY - direction * 8);
        a.closeSubpath();
        FillArrow(p, a, x, 7);
    }
}

void SelectAllIcon(QPainter& p) {
    Sheet(p, QRectF(8, 4, 24, 31), true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3d, 0x7b, 0xd8, 70));
    p.drawRect(QRectF(4.5, 9.5, 31, 21));
    QPen dash(QColor(0x1f, 0x5f, 0xc0), 1.4, Qt::DashLine);
    // Dash lengths count in pen widths: at width 1.4 this gives dashes of 3.5 and gaps of 2.8
    // units.
    dash.setDashPattern({2.5, 2});
    p.setPen(dash);
    // The tint was laid by the rectangle above; with a brush still set here the translucent blue
    // would be applied twice.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 9.5, 31, 21));
}

void CopyIcon(QPainter& p) {
    Sheet(p, QRectF(5, 4, 20, 25), true);
    Sheet(p, QRectF(14, 11, 21, 26), true);
}

void PrintIcon(QPainter& p) {
    Sheet(p, QRectF(11, 3, 18, 16), false);
    QLinearGradient body(0, 15, 0, 31);
    body.setColorAt(0, QColor(0x9a, 0xa6, 0xb8));
    body.setColorAt(1, QColor(0x5a, 0x66, 0x7a));
    p.setPen(QPen(QColor(0x3a, 0x42, 0x50), 1.2));
    p.setBrush(body);
    // The body covers the lower end of the sheet drawn before it, so that paper seems to go in
    // from above. The second sheet is drawn after the body and its slot, and so seems to come out
    // in front.
    p.drawRoundedRect(QRectF(3.5, 15.5, 33, 15), 3, 3);
    p.setBrush(QColor(0x2c, 0x33, 0x3e));
    p.drawRect(QRectF(9, 25, 22, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7c, 0xe0, 0x6a));
    p.drawEllipse(QPointF(31, 20), 1.6, 1.6);
    Sheet(p, QRectF(10, 26.5, 20, 10.5), false);
    p.setPen(QPen(QColor(0x8a, 0x7a, 0x66), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 31), QPointF(27, 31));
    p.drawLine(QPointF(13, 34.5), QPointF(24, 34.5));
}

void AboutIcon(QPainter& p) {
    const QPointF c(20, 20);
    RoundButton(p, c, 15, kIndigo, kIndigoLight);
    QFont f(kSerif);
    f.setPixelSize(22);
    f.setWeight(QFont::Bold);
    f.setItalic(false);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(5, 5, 30, 31), Qt::AlignCenter, QStringLiteral("i"));
}

using Drawing = std::function<void(QPainter&)>;

// The order is that of the buttons in the strip, and drawing i is blended over column i of
// ImageColumns. The two lists must therefore stay the same length, now 12; Strip does not check
// this.
std::vector<Drawing> ButtonDrawings() {
    return {
        SelectAllIcon,
        CopyIcon,
        PrintIcon,
        [](QPainter& p) { VolumeIcon(p, -1); },
        [](QPainter& p) { PageIcon(p, -1); },
        [](QPainter& p) { PageIcon(p, 1); },
        [](QPainter& p) { VolumeIcon(p, 1); },
        [](QPainter& p) { HitIcon(p, -1); },
        [](QPainter& p) { HitIcon(p, 1); },
        [](QPainter& p) { ResultIcon(p, -1); },
        [](QPainter& p) { ResultIcon(p, 1); },
        AboutIcon,
    };
}

// Left edge of each button image on the toolbar background: toolbar items
// in order (0 separator), first image at 3, button = image + 7, separator 6.
std::vector<int> ImageColumns() {
    // The twelve image columns come out as 3, 50, 103, 156, 203, 250, 297, 350, 397, 444, 491 and
    // 544. The last image ends at 583, inside the 600-pixel background; added items must keep
    // within that width, as Strip reads the background at these positions.
    const int items[] = {1, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
    std::vector<int> columns;
    int x = 3;
    for (int item : items) {
        if (item == 0) {
            x += 6;
        } else {
            columns.push_back(x);
            x += kIcon + 7;
        }
    }
    return columns;
}

// The state a button strip is drawn for. Disabled alters the finished icon's pixels, while Hot
// puts a plate beneath the icon.
enum class Look { Normal, Disabled, Hot };

void HotPlate(QPainter& p) {
    QLinearGradient g(0, 0, 0, kIcon);
    g.setColorAt(0, QColor(0xff, 0xf9, 0xe6));
    g.setColorAt(1, QColor(0xf6, 0xdc, 0x9a));
    p.setPen(QPen(QColor(0xc8, 0x9c, 0x44), 1));
    p.setBrush(g);
    // The half-unit inset puts the 1-wide outline onto whole pixels along the image's edge.
    p.drawRoundedRect(QRectF(0.5, 0.5, kIcon - 1, kIcon - 1), 6, 6);
}

// Makes one row of kIcon-square images, one for each drawing. Each icon is first painted on a
// transparent canvas, changed if disabled, and then blended by hand, so its alpha can decide which
// pixels keep the key colour.
QImage Strip(const QImage& background, Look look) {
    const std::vector<Drawing> drawings = ButtonDrawings();
    const std::vector<int> columns = ImageColumns();
    const int count = static_cast<int>(drawings.size());
    QImage strip(kIcon * count, kIcon, QImage::Format_RGB32);
    strip.fill(kKey);
    for (int i = 0; i < count; ++i) {
        QImage art = NewCanvas(kIcon, kIcon);
        {
            // The inner block ends the painter before the loops below read and rewrite the pixels
            // of art.
            QPainter p(&art);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            // The plate must come before the icon. It becomes part of the art, so its soft corners
            // are blended with the background like any other edge.
            if (look == Look::Hot) HotPlate(p);
            drawings[i](p);
        }
        if (look == Look::Disabled) {
            // Grey and faded, like ink on the paper.
            for (int y = 0; y < kIcon; ++y) {
                auto* line = reinterpret_cast<QRgb*>(art.scanLine(y));
                for (int x = 0; x < kIcon; ++x) {
                    // The stored channels are already multiplied by alpha; without undoing that,
                    // half-covered edge pixels would be weighed as darker than they are.
                    const QRgb q = qUnpremultiply(line[x]);
                    const int a = qAlpha(q) * 60 / 100;
                    // The weights add up to 1024, so the shift by 10 brings the sum back to
                    // 0..255. The next line squeezes that into 96..216. kInk (59, 47, 42) gives
                    // grey 50 and then 96 + 23 = 119, with alpha lowered from 255 to 153.
                    const int grey = (qRed(q) * 306 + qGreen(q) * 601 + qBlue(q) * 117) >> 10;
                    const int lifted = 96 + grey * 120 / 255;
                    line[x] = qPremultiply(qRgba(lifted, lifted, lifted, a));
                }
            }
        }
        // Composite over the background behind this button; untouched
        // pixels stay key-coloured.
        for (int y = 0; y < kIcon; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(art.constScanLine(y));
            // The images stand 3 rows below the top: 47 rows less 40 for the image and 4 beneath
            // it.
            const auto* bg = reinterpret_cast<const QRgb*>(background.constScanLine(3 + y));
            auto* dst = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < kIcon; ++x) {
                const QRgb s = src[x];
                const int a = qAlpha(s);
                // Almost transparent pixels stay key-coloured. In a disabled icon alpha has
                // already been cut to 60%, so original values up to 19 are dropped there.
                if (a < 12) continue;
                const QRgb b = bg[columns[i] + x];
                // The source channel is premultiplied and is added as it is; only the background
                // is scaled. With alpha 153, a stored 71 over a background of 242 gives 71 + 96 =
                // 167.
                auto mix = [a](int premul, int back) { return Clamp(premul + back * (255 - a) / 255); };
                dst[i * kIcon + x] =
                    qRgb(mix(qRed(s), qRed(b)), mix(qGreen(s), qGreen(b)), mix(qBlue(s), qBlue(b)));
            }
        }
    }
    return strip;
}

// ---------------------------------------------------------------- small pictures

void ClosedBook(QPainter& p, qreal s) {
    // Drawn on a 20-unit square like OpenBook; s is the factor from those units to pixels.
    p.scale(s, s);
    ThreadBoundBook(p, QRectF(3, 1.5, 13.5, 16.5));
}

void OpenBook(QPainter& p, qreal s) {
    p.scale(s, s);
    // Two pages spread open, with columns of text.
    QPainterPath left, right;
    // Both pages start at (10, 5) and end at (10, 17.5), so they share the spine without a gap.
    left.moveTo(10, 5);
    left.cubicTo(7, 3, 3.5, 3, 1, 4);
    left.lineTo(1, 16.5);
    left.cubicTo(3.5, 15.5, 7, 15.5, 10, 17.5);
    left.closeSubpath();
    right.moveTo(10, 5);
    right.cubicTo(13, 3, 16.5, 3, 19, 4);
    right.lineTo(19, 16.5);
    right.cubicTo(16.5, 15.5, 13, 15.5, 10, 17.5);
    right.closeSubpath();
    p.setPen(QPen(kIndigo, 1.3));
    p.setBrush(kIndigo);
    // The cover goes beneath the pages and shows only where they leave it free, along the bottom
    // and at the sides.
    p.drawRoundedRect(QRectF(0.5, 5.5, 19, 13), 1, 1);
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(kPaper);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(0x8a, 0x7a, 0x66), 1.0));
    for (qreal x : {3.5, 6.0, 14.0, 16.5}) p.drawLine(QPointF(x, 6), QPointF(x, 14));
    p.setPen(QPen(kVermilion, 1.0));
    p.drawLine(QPointF(8.2, 6.5), QPointF(8.2, 12));
}

// Passes the drawing a factor of size / 20 and leaves the scaling to it, so a drawing used here
// must be laid out on a 20-unit square and apply that factor itself.
QImage SmallPicture(int size, const std::function<void(QPainter&, qreal)>& draw) {
    QImage image = NewCanvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, size / 20.0);
    return image;
}

// The program's icon on a 48-unit square: the thread-bound book with a
// vermilion seal bearing 古. outlines: the character as a filled outline
// instead of text, so that the scalable icon needs no font where it is shown.
void DrawAppIcon(QPainter& p, bool outlines) {
    ThreadBoundBook(p, QRectF(6, 3, 30, 40));
    // The seal overlaps the lower right corner of the book and reaches beyond it, so it has to be
    // drawn after the book.
    const QRectF seal(25, 25, 20, 20);
    p.setPen(QPen(QColor(0x8e, 0x22, 0x12), 1.2));
    p.setBrush(kVermilion);
    p.drawRoundedRect(seal, 2.5, 2.5);
    QFont f(kSerif);
    f.setPixelSize(16);
    f.setWeight(QFont::Black);
    const QColor ink(0xff, 0xf4, 0xe8);
    if (!outlines) {
        p.setFont(f);
        p.setPen(ink);
        p.drawText(seal.translated(0, -0.5), Qt::AlignCenter, QStringLiteral("古"));
        return;
    }
    QPainterPath glyph;
    glyph.addText(QPointF(0, 0), f, QStringLiteral("古"));
    // addText sets the baseline at the origin, so the outline is moved until the middle of its
    // actual shape meets the seal's centre. The text branch centres by the font's line height
    // instead, hence its half-unit lift.
    glyph.translate(seal.center() - glyph.boundingRect().center());
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(glyph);
}

QImage AppIcon(int size) {
    QImage image = NewCanvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The painter is scaled, not a finished image, so lines and characters are drawn sharply at
    // each size.
    p.scale(size / 48.0, size / 48.0);
    DrawAppIcon(p, false);
    return image;
}

// Small sizes: only the seal reads well.
QImage SmallAppIcon(int size = 16) {
    QImage image = NewCanvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Laid out on 16 units, not 48: at size 24 everything, including the 13-unit character, is
    // enlarged 1.5 times.
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(QColor(0x8e, 0x22, 0x12), 1));
    p.setBrush(kVermilion);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
    QFont f(kSerif);
    f.setPixelSize(13);
    f.setWeight(QFont::Black);
    p.setFont(f);
    p.setPen(QColor(0xff, 0xf4, 0xe8));
    p.drawText(QRectF(0, -0.5, 16, 16), Qt::AlignCenter, QStringLiteral("古"));
    return image;
}

bool SaveScalableIcon(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    // Size and view box both match the 48-unit square of DrawAppIcon, so no scaling is needed
    // here.
    svg.setSize(QSize(48, 48));
    svg.setViewBox(QRect(0, 0, 48, 48));
    svg.setTitle(QStringLiteral("Koten"));
    QPainter p;
    // Starting to paint opens the output file, so a path that cannot be written shows up here.
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    DrawAppIcon(p, true);
    p.end();
    std::printf("%s 48x48 (scalable)\n", qPrintable(path));
    return true;
}

// The hicolor theme's icons of the desktop entry.
bool SaveDesktopIcons(const QString& dir) {
    bool ok = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // arg replaces both marks with the same number: 48 gives /hicolor/48x48/apps.
        const QString folder = dir + QStringLiteral("/hicolor/%1x%1/apps").arg(size);
        QDir().mkpath(folder);
        // Sizes 16, 22 and 24 get the seal alone; from 32 upwards the full book is drawn.
        ok &= Save(size < 32 ? SmallAppIcon(size) : AppIcon(size), folder + QStringLiteral("/koten.png"));
    }
    QDir().mkpath(dir + QStringLiteral("/hicolor/scalable/apps"));
    // The scalable icon is attempted only when every PNG above has been saved.
    return ok && SaveScalableIcon(dir + QStringLiteral("/hicolor/scalable/apps/koten.svg"));
}

QImage SliderCursor() {
    // A horizontal double arrow (white with a dark outline) over a small
    // page, hot spot at its centre (15, 15).
    QImage image = NewCanvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath a;
    // The outline is symmetrical about (15.5, 15.5), the middle of pixel (15, 15), which keeps the
    // hot spot on the arrow's centre. Moving the points means moving the hot spot as well.
    a.moveTo(2, 15.5);
    a.lineTo(9, 8.5);
    a.lineTo(9, 12.5);
    a.lineTo(22, 12.5);
    a.lineTo(22, 8.5);
    a.lineTo(29, 15.5);
    a.lineTo(22, 22.5);
    a.lineTo(22, 18.5);
    a.lineTo(9, 18.5);
    a.lineTo(9, 22.5);
    a.closeSubpath();
    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(a);
    p.setPen(QPen(kVermilion, 1.6));
    p.drawLine(QPointF(15.5, 13.5), QPointF(15.5, 17.5));
    return image;
}

// Pager arrows on the panel colour #ECE9D8: normal, pressed, hover, disabled.
QImage PagerStrip(int direction) {
    const QColor panel(0xec, 0xe9, 0xd8);
    // Four frames of 32 pixels side by side; the frame number alone selects the state, so the
    // order is fixed.
    QImage strip(128, 32, QImage::Format_RGB32);
    strip.fill(panel);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < 4; ++frame) {
        // Saved and restored in each pass, as the translations would otherwise add up from frame
        // to frame.
        p.save();
        p.translate(frame * 32, 0);
        const bool pressed = frame == 1;
        const bool hover = frame == 2;
        const bool disabled = frame == 3;
        const QRectF box = QRectF(2.5, 2.5, 27, 27).translated(pressed ? 0.5 : 0, pressed ? 0.5 : 0);
        QLinearGradient g(0, 2, 0, 30);
        if (disabled) {
            g.setColorAt(0, QColor(0xf4, 0xf2, 0xe8));
            g.setColorAt(1, QColor(0xe4, 0xe1, 0xd2));
        } else if (pressed) {
            g.setColorAt(0, QColor(0xd8, 0xd0, 0xb8));
            g.setColorAt(1, QColor(0xf0, 0xea, 0xd8));
        } else if (hover) {
            g.setColorAt(0, QColor(0xff, 0xf9, 0xe6));
            g.setColorAt(1, QColor(0xf6, 0xdc, 0x9a));
        } else {
            g.setColorAt(0, QColor(0xff, 0xfe, 0xf8));
            g.setColorAt(1, QColor(0xe6, 0xdf, 0xc8));
        }
        p.setPen(QPen(disabled ? QColor(0xc4, 0xc0, 0xb0) : hover ? QColor(0xc8, 0x9c, 0x44)
                                                                   : QColor(0x9a, 0x8c, 0x6c),
                      1));
        p.setBrush(g);
        p.drawRoundedRect(box, 5, 5);
        const QColor arrow = disabled ? QColor(0xb8, 0xb4, 0xa6) : kIndigo;
        const QPointF c = box.center();
        // The arrow is placed from the centre of the box and so moves with it when pressed.
        // Unpressed, with direction 1, the centre is 16, the tip 22 and the base 15.
        Triangle(p, QPointF(c.x() + direction * 6, c.y()), 7, direction, arrow);
        p.restore();
    }
    return strip;
}

// x is the middle of the column and each character gets a square cell of side step, using the
// painter's current font and pen. The text is cut by UTF-16 unit, so it must not contain
// characters that need surrogate pairs.
void DrawVerticalText(QPainter& p, const QString& text, qreal x, qreal top, qreal step) {
    for (int i = 0; i < text.size(); ++i)
        p.drawText(QRectF(x - step / 2, top + i * step, step, step), Qt::AlignCenter, text.mid(i, 1));
}

// Expects four characters: the first two fill the right column, the last two the left. For a
// 56-unit square the font is 20 pixels, the cells are 22 high and the columns are centred 40 and
// 16 from the left edge.
void Seal(QPainter& p, QRectF r, const QString& chars) {
    p.setPen(QPen(QColor(0x9e, 0x26, 0x14), 2));
    p.setBrush(kVermilion);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(QColor(0xff, 0xf0, 0xe4), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 2, 2);
    QFont f(kSerif);
    f.setPixelSize(static_cast<int>(r.height() * 0.36));
    f.setWeight(QFont::Black);
    p.setFont(f);
    p.setPen(QColor(0xff, 0xf4, 0xe8));
    // Two by two, read right column first.
    const qreal half = r.width() / 2;
    DrawVerticalText(p, chars.mid(0, 2), r.left() + half * 1.5 - 2, r.top() + 6, (r.height() - 12) / 2);
    DrawVerticalText(p, chars.mid(2, 2), r.left() + half * 0.5 + 2, r.top() + 6, (r.height() - 12) / 2);
}

// A page of a classical book: double frame, column rules, the title in the
// right-hand column, a seal.
QImage AboutPicture() {
    const int w = 500, h = 350;
    QRadialGradient paper(w * 0.45, h * 0.4, w * 0.8);
    paper.setColorAt(0, QColor(0xfa, 0xf4, 0xe4));
    paper.setColorAt(1, QColor(0xe9, 0xdc, 0xbc));
    QImage image = GrainyPicture(w, h, paper, 3);
    QPainter p(&image);
    Smooth(p);
    const QColor frameInk(0x6b, 0x3a, 0x22);
    // The inside of the frame runs from 22 to 478 across and 22 to 328 down, and everything below
    // is placed from it. The title column takes the last 46 units, starting at 432.
    const QRectF inner = LeafFrame(p, QRectF(16, 16, w - 32, h - 32), 3.2, 6, 1.0);

    // Right-hand title column.
    const qreal colW = 46;
    const qreal titleLeft = inner.right() - colW;
    p.setPen(QPen(frameInk, 1.0));
    p.drawLine(QPointF(titleLeft, inner.top()), QPointF(titleLeft, inner.bottom()));
    QFont title(kSerif);
    title.setPixelSize(28);
    title.setWeight(QFont::Bold);
    p.setFont(title);
    p.setPen(kInk);
    DrawVerticalText(p, QStringLiteral("古典籍全文検索"), titleLeft + colW / 2, inner.top() + 14, 38);

    // Faint column rules across the body, as on a printed leaf.
    p.setPen(QPen(QColor(0x6b, 0x3a, 0x22, 60), 0.8));
    for (qreal x = titleLeft - 34; x > inner.left() + 4; x -= 34)
        p.drawLine(QPointF(x, inner.top()), QPointF(x, inner.bottom()));

    // Body: the name and a short description, on a light slip.
    const QRectF slip(inner.left() + 26, inner.top() + 40, titleLeft - inner.left() - 70, 178);
    p.setPen(QPen(QColor(0xb8, 0xa0, 0x78), 1));
    // Slightly translucent and drawn after the column rules, so these still show faintly through
    // the slip.
    p.setBrush(QColor(0xfd, 0xfa, 0xf0, 235));
    p.drawRect(slip);
    QFont name(kSerif);
    name.setPixelSize(54);
    name.setWeight(QFont::Bold);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(name);
    p.setPen(kIndigo);
    p.drawText(QRectF(slip.left(), slip.top() + 14, slip.width(), 64), Qt::AlignCenter,
               QStringLiteral("Koten"));
    QFont sub(kSerif);
    sub.setPixelSize(19);
    p.setFont(sub);
    p.setPen(kInk);
    p.drawText(QRectF(slip.left(), slip.top() + 84, slip.width(), 28), Qt::AlignCenter,
               QStringLiteral("古典籍全文検索"));
    QFont small(kSerif);
    small.setPixelSize(13);
    p.setFont(small);
    p.setPen(QColor(0x5a, 0x4c, 0x40));
    p.drawText(QRectF(slip.left(), slip.top() + 120, slip.width(), 22), Qt::AlignCenter,
               QStringLiteral("全文検索・異体字対応・目録閲覧"));
    p.drawText(QRectF(slip.left(), slip.top() + 142, slip.width(), 22), Qt::AlignCenter,
               QStringLiteral("Linux 版"));

    // Tied to the slip's lower right corner: it covers 330 to 386 across and 254 to 310 down,
    // inside the frame and clear of the hint at the left, which ends at 278.
    Seal(p, QRectF(slip.right() - 58, slip.bottom() + 14, 56, 56), QStringLiteral("古典検索"));

    QFont hint(kSerif);
    hint.setPixelSize(12);
    p.setFont(hint);
    p.setPen(QColor(0x7a, 0x6a, 0x58));
    p.drawText(QRectF(inner.left() + 16, inner.bottom() - 30, 240, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("クリックで閉じます"));
    return image;
}

QImage SplashPicture() {
    const int w = 1920, h = 1080;
    QRadialGradient back(w * 0.5, h * 0.45, w * 0.7);
    back.setColorAt(0, QColor(0x23, 0x33, 0x52));
    back.setColorAt(1, QColor(0x0b, 0x10, 0x1c));
    QImage image = GrainyPicture(w, h, back, 2);
    QPainter p(&image);
    Smooth(p);

    // A leaf of paper in the middle, with the title in vertical writing.
    const QRectF leaf(w / 2.0 - 330, h / 2.0 - 380, 660, 720);
    QLinearGradient paper(leaf.topLeft(), leaf.bottomRight());
    paper.setColorAt(0, QColor(0xf8, 0xf1, 0xde));
    paper.setColorAt(1, QColor(0xe4, 0xd4, 0xb0));
    p.setPen(Qt::NoPen);
    // The shadow is the leaf's own shape, shifted and half-transparent; it must be painted before
    // the leaf.
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRect(leaf.translated(10, 14));
    p.setBrush(paper);
    p.drawRect(leaf);
    const QRectF inner = LeafFrame(p, leaf.adjusted(40, 40, -40, -40), 5, 9, 1.5);
    p.setPen(QPen(QColor(0x6b, 0x3a, 0x22, 70), 1.2));
    // Rules stand 64 apart, counted from the right edge. The title below is centred 96 from that
    // edge, which is the middle of the second column, between the rules at 64 and 128.
    for (qreal x = inner.right() - 64; x > inner.left() + 8; x -= 64)
        p.drawLine(QPointF(x, inner.top()), QPointF(x, inner.bottom()));

    QFont title(kSerif);
    title.setPixelSize(72);
    title.setWeight(QFont::Bold);
    p.setFont(title);
    p.setPen(kInk);
    DrawVerticalText(p, QStringLiteral("古典籍全文検索"), inner.right() - 96, inner.top() + 40, 78);
    QFont name(kSerif);
    name.setPixelSize(40);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(name);
    p.setPen(kIndigo);
    p.save();
    // Moving the origin before rotating makes this point the start of the baseline. After the
    // quarter turn clockwise the text runs downwards with the tops of its letters to the right.
    p.translate(inner.right() - 200, inner.top() + 50);
    p.rotate(90);
    p.drawText(QPointF(0, 0), QStringLiteral("KOTEN"));
    p.restore();
    Seal(p, QRectF(inner.left() + 40, inner.bottom() - 170, 120, 120), QStringLiteral("古典検索"));

    QFont hint(kSerif);
    hint.setPixelSize(22);
    p.setFont(hint);
    p.setPen(QColor(0xc8, 0xc0, 0xb0));
    p.drawText(QRectF(0, h - 90, w, 40), Qt::AlignCenter,
               QStringLiteral("キーを押すかクリックすると始まります"));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to exist before any text is drawn, as Qt's fonts need it. It also removes Qt's own
    // options from argc and argv, so the count is tested only afterwards.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_pictures RESOURCES_DIR [ICONS_DIR]\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString images = root + QStringLiteral("/images/");
    // Creates missing parent folders and accepts existing ones. Its result is not looked at here;
    // a folder that could not be made shows up when Save fails.
    QDir().mkpath(images);
    QDir().mkpath(root + QStringLiteral("/splash"));

    // The same image is saved and passed to all three strips, so the pixels blended into the
    // buttons match the background file, grain included.
    const QImage background = ToolbarBackground();
    bool ok = Save(background, images + QStringLiteral("bmp171.png"));
    // The &= still calls Save after an earlier failure, where && would skip it, so one unwritable
    // file does not hold back the others.
    ok &= Save(Strip(background, Look::Normal), images + QStringLiteral("bmp172.png"));
    ok &= Save(Strip(background, Look::Disabled), images + QStringLiteral("bmp173.png"));
    ok &= Save(Strip(background, Look::Hot), images + QStringLiteral("bmp174.png"));
    ok &= Save(SmallPicture(20, OpenBook), images + QStringLiteral("bmp159.png"));
    ok &= Save(SmallPicture(20, ClosedBook), images + QStringLiteral("bmp160.png"));
    ok &= Save(AboutPicture(), images + QStringLiteral("bmp168.png"));
    ok &= Save(AppIcon(48), images + QStringLiteral("icon128.png"));
    ok &= Save(SmallAppIcon(), images + QStringLiteral("icon143.png"));
    ok &= Save(SliderCursor(), images + QStringLiteral("cursor149.png"));
    ok &= Save(PagerStrip(-1), images + QStringLiteral("bmp184.png"));
    ok &= Save(PagerStrip(1), images + QStringLiteral("bmp185.png"));
    ok &= Save(SplashPicture(), root + QStringLiteral("/splash/splash.png"));
    if (argc > 2) ok &= SaveDesktopIcons(QString::fromLocal8Bit(argv[2]));
    // 0 means everything asked for was written, 1 that at least one picture failed, and 2,
    // returned above, that the folder argument is missing.
    return ok ? 0 : 1;
}
