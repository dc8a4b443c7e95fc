// Draws the program's icon as PNG files at the sizes of a panel, a menu and a launcher, each
// drawn for its size (packaging/vermatik.svg, scaled down, is a plain disc at 16 px): a globe
// with the bright meridian strip of a Gauss-Krueger zone and a red position in it. Small sizes
// get fewer and thicker lines, on whole pixels.
//
//   draw_icons DIR [SCALE]   writes DIR/<n>x<n>/vermatik.png for each size; with SCALE, also
//                            DIR/preview.png: every size side by side, SCALE times enlarged

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48};

const QColor kSea(0x2a, 0x6f, 0x97);
const QColor kRim(0x17, 0x4a, 0x66);
const QColor kStrip(0xf4, 0xb9, 0x42);
const QColor kMeridian(0x8a, 0x5a, 0x00);
const QColor kGraticule(0xe8, 0xf1, 0xf7);
const QColor kPosition(0xd6, 0x28, 0x28);

QImage Icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  const QPointF centre(s / 2, s / 2);
  const double radius = s / 2 - 0.5;
  // Lines a whole pixel wide at least, so that 16 px still shows them.
  const double line = std::max(1.0, s / 24);

  // The contents end inside the rim, which is drawn over their edge.
  QPainterPath globe;
  globe.addEllipse(centre, radius - line / 2, radius - line / 2);
  painter.fillPath(globe, kSea);
  painter.save();
  painter.setClipPath(globe);
  // The zone: on whole pixels and wide enough at 16 px to read as a band of its own.
  const double stripHalf = s <= 16 ? 3 : s * 0.13;
  painter.fillRect(QRectF(centre.x() - stripHalf, 0, 2 * stripHalf, s), kStrip);
  painter.setPen(QPen(kGraticule, line));
  painter.setBrush(Qt::NoBrush);
  // The equator on a pixel row of its own; parallels and meridians from 24 px on.
  const double equator = s <= 16 ? 8.5 : centre.y();
  painter.drawLine(QPointF(0, equator), QPointF(centre.x() - stripHalf, equator));
  painter.drawLine(QPointF(centre.x() + stripHalf, equator), QPointF(s, equator));
  if (s >= 24) {
    for (const double rx : {radius * 0.62}) painter.drawEllipse(centre, rx, radius);
    const double parallel = radius * 0.55;
    for (const double y : {centre.y() - parallel, centre.y() + parallel}) {
      painter.drawLine(QPointF(0, y), QPointF(centre.x() - stripHalf, y));
      painter.drawLine(QPointF(centre.x() + stripHalf, y), QPointF(s, y));
    }
  }
  // The zone's central meridian, where there is room for it beside the position.
  if (s >= 24) {
    painter.setPen(QPen(kMeridian, line));
    painter.drawLine(QPointF(centre.x(), 0), QPointF(centre.x(), s));
  }
  painter.restore();
  painter.setPen(QPen(kRim, line));
  painter.drawEllipse(centre, radius - line / 2, radius - line / 2);
  // The position, in the zone above the equator, ringed in white to stand off the strip.
  const double mark = s <= 16 ? 2.5 : s * 0.12;
  const QPointF position(centre.x() + (s <= 16 ? 0.0 : s * 0.04), s <= 16 ? 5.0 : s * 0.34);
  painter.setPen(QPen(Qt::white, s <= 16 ? 1.0 : std::max(1.5, s / 20)));
  painter.setBrush(kPosition);
  painter.drawEllipse(position, mark, mark);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s DIR [SCALE]\n", argv[0]);
    return 2;
  }
  QGuiApplication application(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const int scale = argc == 3 ? std::atoi(argv[2]) : 0;
  QImage preview(scale * (16 + 24 + 32 + 48 + 5 * 8), scale * 56, QImage::Format_ARGB32);
  preview.fill(QColor(0x80, 0x80, 0x80));
  QPainter previewPainter;
  if (scale > 0) previewPainter.begin(&preview);
  int x = 8;
  for (const int size : kSizes) {
    const QImage icon = Icon(size);
    const QString path = QStringLiteral("%1/%2x%2/vermatik.png").arg(dir).arg(size);
    if (!icon.save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
      return 1;
    }
    if (scale > 0) {
      previewPainter.drawImage(
          QPoint(x * scale, 4 * scale),
          icon.scaled(size * scale, size * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    x += size + 8;
  }
  if (scale > 0) {
    previewPainter.end();
    preview.save(dir + QStringLiteral("/preview.png"), "PNG");
  }
  return 0;
}
