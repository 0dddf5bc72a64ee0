// The whole program on a desktop with Czech regional settings: the decimal comma and Qt's own
// texts in Czech, through the real start path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "tests/app/app_probe.h"

namespace quelbex {
namespace {

using testing::Answer;
using testing::RunScripted;
using testing::SeenBox;

// Runs the real window under Czech settings and compares what a user would read in it. Each test
// passes a callback to RunScripted, works the form by object name through the two helpers, copies
// the texts out and checks them once the run has ended. One test converts the default point, the
// other lets the file conversion ask about an existing file and refuses. The regional settings are
// made in main before the application object exists.
QLineEdit* Edit(TForm1& form, const char* name) {
    auto* edit = form.findChild<QLineEdit*>(name);
    EXPECT_NE(edit, nullptr) << name;
    return edit;
}

void ClickConvert(TForm1& form) {
    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
}

TEST(CzechDesktop, TheFirstClickConvertsTheDefaultPoint) {
    QString latitude;
    QString longitude;
    SeenBox error;
    // The field names are listed first and their texts filled in by the loop below, so the results
    // can be compared in one step.
    std::vector<std::pair<const char*, QString>> results = {
        {"Wfi_v", ""}, {"Wl_v", ""}, {"Jsirka", ""}, {"Jdelka", ""}, {"Jx", ""}, {"Jy", ""}};
    const int code = RunScripted([&](TForm1& form) {
        latitude = Edit(form, "Wsirka")->text();
        longitude = Edit(form, "Wdelka")->text();
        // No box is expected; one that came would be noted and closed.
        error = Answer(QMessageBox::Ok, [&] { ClickConvert(form); });
        // Bound by reference, so each text is written into the list itself.
        for (auto& [name, text] : results) {
            text = Edit(form, name)->text();
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(latitude, "50,465671925");
    EXPECT_EQ(longitude, "14,3986261361111");
    // A record without text means that no box appeared: the default values, written with a comma,
    // were also read back with one.
    EXPECT_TRUE(error.Text.isEmpty()) << error.Text.toStdString();
    const std::vector<std::pair<const char*, QString>> expected = {
        {"Wfi_v", "56,4189300000083"},  {"Wl_v", "55,0540899999579"},
        {"Jsirka", "50,4664986596349"}, {"Jdelka", "14,3997449966713"},
        {"Jx", "-1001120,16794044"},    {"Jy", "-738666,781786143"}};
    EXPECT_EQ(results, expected);
}

TEST(CzechDesktop, TheConfirmationAnswersAnoOrNe) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath("výsledek.txt");
    {
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Known contents, written without text translation, so the comparison at the end is exact
        // to the byte, line end included.
        file.write("ponechat\r\n");
    }
    SeenBox box;
    const int code = RunScripted([&](TForm1& form) {
        // On this tab the same button starts the file conversion, which has to ask because the
        // output file exists.
        form.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
        Edit(form, "Edit_Output")->setText(output);
        box = Answer(QMessageBox::No, [&] { ClickConvert(form); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(box.Text, "Soubor " + output + " již existuje, chcete ho přepsat?");
    EXPECT_EQ(box.Title, "Message");
    // The access-key marker is not part of what the button reads.
    EXPECT_EQ(QString(box.ButtonTexts[QMessageBox::Yes]).remove('&'), "Ano");
    EXPECT_EQ(QString(box.ButtonTexts[QMessageBox::No]).remove('&'), "Ne");
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Unchanged contents prove that answering No stops the conversion before the file is touched.
    EXPECT_EQ(file.readAll(), "ponechat\r\n");
}

}  // namespace
}  // namespace quelbex

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Comes before the QApplication, so that the application starts with the Czech settings
    // already in place.
    quelbex::testing::UseRegionalSettings("cs_CZ.UTF-8");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
