// The icons come out of the resources compiled into cartfolio_icons: a
// program linking the static library must find every size, each file holding
// the picture drawn for its size.
#include <QIcon>
#include <QImage>
#include <QTest>

#include "app/icons/app_icons.h"

namespace cartfolio::app {

class AppIconsTest : public QObject {
  Q_OBJECT

 private slots:
  void everySizeLoadsAtItsOwnSize_data() {
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<int>("largest");
    QTest::newRow("application") << AppIcon() << 256;
    QTest::newRow("up") << UpIcon() << 32;
    QTest::newRow("down") << DownIcon() << 32;
  }

  void everySizeLoadsAtItsOwnSize() {
    QFETCH(QIcon, icon);
    QFETCH(int, largest);
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(largest, largest)));
    for (const QSize& size : sizes) {
      const QImage image = icon.pixmap(size).toImage();
      QCOMPARE(image.size(), size);
      // Drawn, not blank: the middle of every icon is painted.
      QVERIFY2(qAlpha(image.pixel(size.width() / 2, size.height() / 2)) > 0,
               qPrintable(QStringLiteral("%1 px").arg(size.width())));
    }
  }

  // The move buttons show 16x12 icons: the arrows come at that size exactly
  // instead of a 16 px square scaled down, blurred, to 12x12.
  void theArrowsFitTheMoveButtonsExactly() {
    for (const QIcon& arrow : {UpIcon(), DownIcon()}) {
      QCOMPARE(arrow.pixmap(QSize(16, 12)).size(), QSize(16, 12));
    }
  }

  void theArrowsPointOppositeWays() {
    const QImage up = UpIcon().pixmap(QSize(16, 16)).toImage();
    const QImage down = DownIcon().pixmap(QSize(16, 16)).toImage();
    QVERIFY(up != down);
    QCOMPARE(up.mirrored(false, true), down);
  }
};

}  // namespace cartfolio::app

QTEST_MAIN(cartfolio::app::AppIconsTest)
#include "app_icons_test.moc"
