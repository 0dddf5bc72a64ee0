// Quelbex on a Windows desktop: its window drawn by Windows itself (the "windows" platform; the
// tests run it under Wine on a virtual display) with Czech regional settings. The window opens
// with its Czech captions, "Převeď" converts the default point with the decimal comma, and
// "Konec" ends the program with exit status 0. A picture of the converted window is written
// where QUELBEX_WINDOWS_PICTURE says, for the documentation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "tests/app/app_probe.h"

namespace quelbex {
namespace {

TEST(WindowsDesktop, ConvertsTheDefaultPointAndEndsWithKonec) {
    ASSERT_EQ(QGuiApplication::platformName(), "windows");
    struct Seen {
        bool Exposed = false;
        QString ConvertCaption;
        QString EndCaption;
        QStringList Tabs;
        QString Jx;
        QString Jy;
        QImage Picture;
        bool EndedByKonec = false;
    } seen;
    const int code = RunQuelbex(*qApp, [&](TForm1& form) {
        // Whatever happens, the event loop ends.
        QTimer::singleShot(60000, &form, [&] { form.close(); });
        QTimer::singleShot(0, &form, [&] {
            seen.Exposed = QTest::qWaitForWindowExposed(&form);
            auto* convert = form.findChild<QPushButton*>("Button1");
            auto* end = form.findChild<QPushButton*>("BitBtn1");
            auto* tabs = form.findChild<QTabWidget*>("PageControl1");
            if (convert == nullptr || end == nullptr || tabs == nullptr) {
                return;
            }
            seen.ConvertCaption = convert->text();
            seen.EndCaption = end->text();
            for (int i = 0; i < tabs->count(); ++i) {
                seen.Tabs << tabs->tabText(i);
            }
            QTest::mouseClick(convert, Qt::LeftButton);
            seen.Jx = form.findChild<QLineEdit*>("Jx")->text();
            seen.Jy = form.findChild<QLineEdit*>("Jy")->text();
            // Drawn by Windows: what the screen shows of the window.
            QTest::qWait(200);
            seen.Picture = form.screen()->grabWindow(form.winId()).toImage();
            QTest::mouseClick(end, Qt::LeftButton);
            seen.EndedByKonec = !form.isVisible();
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.Exposed);
    EXPECT_EQ(seen.ConvertCaption, "Převeď");
    EXPECT_EQ(seen.EndCaption, "&Konec");
    EXPECT_FALSE(seen.Tabs.isEmpty());
    EXPECT_EQ(seen.Jx, "-1001120,16794044");
    EXPECT_EQ(seen.Jy, "-738666,781786143");
    EXPECT_TRUE(seen.EndedByKonec);
    ASSERT_FALSE(seen.Picture.isNull());
    EXPECT_EQ(seen.Picture.size() / seen.Picture.devicePixelRatio(), QSize(644, 437));
    // Not a blank surface: Windows drew the window's controls and texts.
    QSet<QRgb> colours;
    const QImage pixels = seen.Picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); y += 2) {
        for (int x = 0; x < pixels.width(); x += 2) {
            colours.insert(pixels.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 16);
    const QString picture = qEnvironmentVariable("QUELBEX_WINDOWS_PICTURE");
    if (!picture.isEmpty()) {
        EXPECT_TRUE(seen.Picture.save(picture)) << picture.toStdString();
    }
}

}  // namespace
}  // namespace quelbex

int main(int argc, char** argv) {
    quelbex::testing::UseRegionalSettings("cs_CZ.UTF-8");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
