// The application shell: its title rule, its message surfaces, start and end of the process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <functional>
#include <memory>

#include "app/application.h"
#include "app/message_boxes.h"
#include "tests/app/app_probe.h"
#include "window/tform1.h"

namespace quelbex {
namespace {

using testing::Answer;
using testing::AnswerFileDialog;
using testing::RunScripted;
using testing::SeenBox;

// Checks the shell from the outside. The two text rules run through plain tables, while boxes and
// file dialogs are really opened and answered by the probe helpers, which return what was seen.
// Tests of the whole window hand a callback to RunQuelbex or RunScripted, act on the form inside
// it and compare the copied values after the call returns. The cases share one process, so each
// restores what it changes there, such as the cursor or the working folder. Two further tests
// start separate executables and judge them by exit status, error output or pictures.
TEST(ApplicationTitle, NameWithoutFolderAndExtensionCapitalised) {
    // The folder goes first, then everything from the first dot, then the characters after the
    // first are lowered: "/opt/QUELBEX.EXE" gives "QUELBEX.EXE", "QUELBEX" and at last "Quelbex".
    // "Převod.Souřadnic.exe" shows that the first dot counts and not the last, and ".hidden" that
    // nothing may be left before it.
    const std::vector<std::pair<QString, QString>> cases = {
        {"/usr/bin/Quelbex", "Quelbex"},
        {"C:/Program Files/Quelbex/Quelbex.exe", "Quelbex"},
        {"/opt/QUELBEX.EXE", "Quelbex"},
        {"/opt/quelbex", "quelbex"},  // the first character keeps its case
        {"/opt/Převod.Souřadnic.exe", "Převod"},
        {"/opt/ŠTÍT", "Štít"},
        {"/opt/.hidden", ""},
    };
    for (const auto& [path, title] : cases) {
        EXPECT_EQ(ApplicationTitle(path), title) << path.toStdString();
    }
}

TEST(ErrorBox, AppendsAFullStopAfterCodesAboveIt) {
    // The last character decides: a code above 46, the full stop's own, gets a stop appended. So
    // '/' (47) and letters get one, while '.' (46), '-' (45), ',' (44), ')' (41), '!' (33) and the
    // blank (32) do not. An empty message has no last character and stays empty.
    const std::vector<std::pair<QString, QString>> cases = {
        {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
        {"Floating point overflow", "Floating point overflow."},
        {"ends with a digit 5", "ends with a digit 5."},
        {"already ends.", "already ends."},
        {"Pozor!", "Pozor!"},
        {"(in brackets)", "(in brackets)"},
        {"comma,", "comma,"},
        {"blank ", "blank "},
        {"dash-", "dash-"},     // code 45
        {"slash/", "slash/."},  // code 47
        {"soubor nelze přečíst", "soubor nelze přečíst."},
        {"", ""},
    };
    for (const auto& [message, text] : cases) {
        EXPECT_EQ(ErrorBoxText(message), text) << message.toStdString();
    }
}

TEST(MessageSurfaces, SimpleMessage) {
    QtWindowDialogs dialogs("Quelbex");
    // The box is modal and holds up its caller until it is closed, so the call is passed to Answer
    // as a function and the box is judged from the returned record.
    const SeenBox box =
        Answer(QMessageBox::Ok, [&] { dialogs.ShowMessage("Vyber formát vstupního souboru"); });
    EXPECT_EQ(box.Title, "Quelbex");
    EXPECT_EQ(box.Text, "Vyber formát vstupního souboru");
    EXPECT_EQ(box.Icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.Buttons, QMessageBox::Ok);
    EXPECT_EQ(box.Default, QMessageBox::Ok);
    EXPECT_EQ(box.Modality, Qt::ApplicationModal);
}

TEST(MessageSurfaces, ConfirmationBox) {
    QtWindowDialogs dialogs("Quelbex");
    // Starts as false, so only a Yes that really comes back from Confirm can turn it true.
    bool answer = false;
    const std::string text = "Soubor out.txt již existuje, chcete ho přepsat?";
    SeenBox box = Answer(QMessageBox::Yes, [&] { answer = dialogs.Confirm(text, "Message"); });
    EXPECT_TRUE(answer);
    EXPECT_EQ(box.Title, "Message");
    EXPECT_EQ(box.Text, QString::fromStdString(text));
    EXPECT_EQ(box.Icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.Buttons, QMessageBox::Yes | QMessageBox::No);
    // Yes is the default button, so Enter agrees to the overwriting.
    EXPECT_EQ(box.Default, QMessageBox::Yes);
    EXPECT_EQ(box.Modality, Qt::ApplicationModal);

    // The variable still holds true from the first round, so the check below also proves that
    // Confirm returned a new answer.
    box = Answer(QMessageBox::No, [&] { answer = dialogs.Confirm(text, "Message"); });
    EXPECT_FALSE(answer);
}

TEST(MessageSurfaces, ErrorBox) {
    QtWindowDialogs dialogs("Quelbex");
    const SeenBox box = Answer(
        QMessageBox::Ok, [&] { dialogs.ShowError("'x' is not a valid floating point value"); });
    EXPECT_EQ(box.Title, "Quelbex");
    // The box shows the message after the ErrorBoxText rule: it ends in a letter, so a full stop
    // is added.
    EXPECT_EQ(box.Text, "'x' is not a valid floating point value.");
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_EQ(box.Buttons, QMessageBox::Ok);
    EXPECT_EQ(box.Modality, Qt::ApplicationModal);
}

// A typed text or a file name that looks like markup is shown as it is, on every surface.
TEST(MessageSurfaces, TextsAreShownAsTheyAre) {
    QtWindowDialogs dialogs("Quelbex");
    const std::vector<QString> texts = {
        "<b>1",
        "Soubor /tmp/<i>x.txt již existuje, chcete ho přepsat?",
        "'<img src=\"/usr/share/icons/x.png\">' is not a valid floating point value",
        "&lt;tag&gt; &amp;",
        "<p>a</p><br>b",
    };
    // Pairs a way to open a box with the text expected in it, because the surfaces differ: the
    // error box may add a full stop, the other two change nothing.
    struct Surface {
        const char* Name;
        std::function<SeenBox(const QString&)> Show;
        std::function<QString(const QString&)> Shown;  // the text the box is given
    };
    const auto asIs = [](const QString& text) { return text; };
    const std::vector<Surface> surfaces = {
        {"message",
         [&](const QString& text) {
             return Answer(QMessageBox::Ok, [&] { dialogs.ShowMessage(text.toStdString()); });
         },
         asIs},
        {"confirmation",
         [&](const QString& text) {
             // The answer itself does not matter here; No merely closes the box.
             return Answer(QMessageBox::No,
                           [&] { dialogs.Confirm(text.toStdString(), "Message"); });
         },
         asIs},
        {"error box",
         [&](const QString& text) {
             return Answer(QMessageBox::Ok, [&] { dialogs.ShowError(text.toStdString()); });
         },
         ErrorBoxText},
    };
    for (const QString& text : texts) {
        // Each of them would be taken for markup if Qt were left to guess.
        ASSERT_TRUE(Qt::mightBeRichText(text)) << text.toStdString();
        for (const Surface& surface : surfaces) {
            const SeenBox box = surface.Show(text);
            // The format is read from the label inside the box. With Qt's automatic format the
            // tags would be interpreted instead of shown.
            EXPECT_EQ(box.LabelFormat, Qt::PlainText) << surface.Name << ": " << text.toStdString();
            // For the error box "<b>1" is expected as "<b>1.", since '1' has a code above 46; the
            // other surfaces must show it unchanged.
            EXPECT_EQ(box.LabelText, surface.Shown(text)) << surface.Name;
        }
    }
}

// A box that opens during a file conversion, under its wait cursor, shows the ordinary pointer;
// the wait cursor is back when the box closes.
TEST(MessageSurfaces, BoxesShowThePointerWhileTheWindowIsBusy) {
    QtWindowDialogs dialogs("Quelbex");
    // Override cursors form a stack that belongs to the whole application, so this one needs its
    // matching restore below, or later tests would run under it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<std::pair<const char*, std::function<SeenBox()>>> surfaces = {
        {"message",
         [&] {
             return Answer(QMessageBox::Ok, [&] { dialogs.ShowMessage("Soubor nelze otevřít"); });
         }},
        {"confirmation",
         [&] { return Answer(QMessageBox::No, [&] { dialogs.Confirm("?", "Message"); }); }},
        {"error box", [&] { return Answer(QMessageBox::Ok, [&] { dialogs.ShowError("x"); }); }},
    };
    for (const auto& [surface, show] : surfaces) {
        // The cursor in the record was noted while the box was open; the two checks after it look
        // at the state once the box has closed.
        EXPECT_EQ(show().Cursor, Qt::ArrowCursor) << surface;
        // Must stop the test on null, because the next line dereferences the pointer.
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << surface;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << surface;
    }
    QApplication::restoreOverrideCursor();
    // One restore empties the stack only if each box took back exactly what it had put there.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Not busy: the box leaves the cursor alone.
    EXPECT_EQ(Answer(QMessageBox::Ok, [&] { dialogs.ShowMessage("hotovo"); }).Cursor, std::nullopt);
}

// Qt's file dialog would write its history to QtProject.conf in the user's configuration
// folder (on Windows, to the registry); main() points that folder at a scratch one.
#ifdef Q_OS_WIN
const QString kQtRegistryKey = "HKEY_CURRENT_USER\\Software\\QtProject";

void RemoveQtRegistryKey() {
    // The contents go first, because RegDeleteKeyW refuses a key that still has subkeys. The
    // results are ignored, so a key that does not exist is no error.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\QtProject");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\QtProject");
}
#endif

TEST(FileDialogs, NothingIsStoredBetweenRuns) {
    // This is the scratch folder that main() put into the environment before the application
    // object was made.
    const QDir config(qEnvironmentVariable("XDG_CONFIG_HOME"));
    // Hidden and system entries are asked for explicitly, as the default filter of isEmpty() would
    // pass over a file whose name starts with a dot.
    const QDir::Filters everything =
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    ASSERT_TRUE(config.exists());
    // The folder must be empty beforehand, otherwise the same check at the end would say nothing
    // about the dialogs.
    ASSERT_TRUE(config.isEmpty(everything));
    // The current folder belongs to the whole process; it is put back at the end in case a dialog
    // moved it.
    const QString workingFolder = QDir::currentPath();
#ifdef Q_OS_WIN
    // On Windows the settings would go to the registry, where an earlier run may have left them.
    QSettings(kQtRegistryKey, QSettings::NativeFormat).remove("");
    // The check at the end looks for the name of the key itself, so removing only its contents
    // would not be enough.
    RemoveQtRegistryKey();
#endif

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString input = folder.filePath("body.txt");
    {
        // The open dialog is to pick an existing file, so an empty one is made; the scope closes
        // it before the dialog starts.
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString output = folder.filePath("body_jtsk.txt");
    QtWindowDialogs dialogs("Quelbex");
    // The chosen path comes back with the separators of the platform: on Windows the slashes
    // become backslashes, elsewhere the path stays the same.
    EXPECT_EQ(AnswerFileDialog(input, [&] { return dialogs.ShowOpenDialog(""); }),
              QDir::toNativeSeparators(input).toStdString());
    EXPECT_EQ(
        AnswerFileDialog(output, [&] { return dialogs.ShowSaveDialog(output.toStdString()); }),
        QDir::toNativeSeparators(output).toStdString());
    // With no file picked the result is nullopt, not the name the dialog was started with.
    EXPECT_EQ(AnswerFileDialog("", [&] { return dialogs.ShowOpenDialog(input.toStdString()); }),
              std::nullopt);

    EXPECT_TRUE(config.isEmpty(everything)) << config.entryList(everything).join(' ').toStdString();
#ifdef Q_OS_WIN
    EXPECT_FALSE(QSettings("HKEY_CURRENT_USER\\Software", QSettings::NativeFormat)
                     .childGroups()
                     .contains("QtProject"));
#endif
    QDir::setCurrent(workingFolder);
}

#ifdef Q_OS_WIN
// Other Qt programs keep their file dialogs' state under the same key: it is left as it was.
TEST(FileDialogs, TheStateOfOtherQtProgramsIsLeftAsItWas) {
    const QString workingFolder = QDir::currentPath();
    // Starts from an absent key, so that the exact list of keys compared below can hold only what
    // this test writes and what the dialog might add.
    RemoveQtRegistryKey();
    const QStringList history = {"C:/mapy", "D:/zamereni"};
    {
        // The settings object writes its values out when the scope destroys it, so they are in the
        // registry before the dialog opens.
        QSettings other(kQtRegistryKey, QSettings::NativeFormat);
        other.setValue("OrganizationDefaults/FileDialog/history", history);
        other.setValue("OrganizationDefaults/FileDialog/viewMode", "Detail");
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath("body_jtsk.txt");
    QtWindowDialogs dialogs("Quelbex");
    EXPECT_EQ(
        AnswerFileDialog(output, [&] { return dialogs.ShowSaveDialog(output.toStdString()); }),
        QDir::toNativeSeparators(output).toStdString());

    const QSettings registry(kQtRegistryKey, QSettings::NativeFormat);
    // The whole list is compared and not just the two values, so a key added by the dialog would
    // fail the test as well.
    EXPECT_EQ(registry.allKeys(), QStringList({"OrganizationDefaults/FileDialog/history",
                                               "OrganizationDefaults/FileDialog/viewMode"}));
    EXPECT_EQ(registry.value("OrganizationDefaults/FileDialog/history").toStringList(), history);
    EXPECT_EQ(registry.value("OrganizationDefaults/FileDialog/viewMode"), "Detail");
    RemoveQtRegistryKey();
    QDir::setCurrent(workingFolder);
}
#endif

// Finds a button by its object name. A missing one is reported by that name with EXPECT, because
// ASSERT cannot be used in a function that returns a value; the null pointer is then passed on.
QPushButton* Button(TForm1& form, const char* name) {
    auto* button = form.findChild<QPushButton*>(name);
    EXPECT_NE(button, nullptr) << name;
    return button;
}

TEST(Application, KonecEndsTheApplicationWithCodeZero) {
    bool shown = false;
    const int code = RunQuelbex(*qApp, [&](TForm1& form) {
        // Read directly in the callback, which shows that the window is already visible when
        // RunQuelbex hands it over.
        shown = form.isVisible();
        // A zero timer puts the click off until the event loop runs, since ending the application
        // has an effect only on a running loop. The form is the timer's context, so the click is
        // dropped if the form is gone.
        QTimer::singleShot(0, &form,
                           [&form] { QTest::mouseClick(Button(form, "BitBtn1"), Qt::LeftButton); });
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(code, 0);
}

TEST(Application, ClosingTheWindowEndsWithCodeZero) {
    const int code = RunQuelbex(
        *qApp, [](TForm1& form) { QTimer::singleShot(0, &form, [&form] { form.close(); }); });
    EXPECT_EQ(code, 0);
}

TEST(Application, HandlerErrorGoesToTheErrorBoxAndTheWindowGoesOn) {
    SeenBox box;
    QString jx;
    const int code = RunQuelbex(*qApp, [&](TForm1& form) {
        QTimer::singleShot(0, &form, [&] {
            // Fixes the decimal point for this window, whatever the settings of the machine say.
            form.SetLocaleSource([] { return QLocale::c(); });
            form.findChild<QLineEdit*>("Wsirka")->setText("abc");
            // The click handler fails on "abc". The failure must arrive as a box within this click
            // and must not leave the event loop.
            box = Answer(QMessageBox::Ok,
                         [&] { QTest::mouseClick(Button(form, "Button1"), Qt::LeftButton); });
            form.findChild<QLineEdit*>("Wsirka")->setText("50");
            // The second click, in the same window after the error, has to convert normally; a
            // filled Jx is the proof.
            QTest::mouseClick(Button(form, "Button1"), Qt::LeftButton);
            // Copied into a local variable while the form is still there, because the checks run
            // after RunQuelbex has returned.
            jx = form.findChild<QLineEdit*>("Jx")->text();
            form.close();
        });
    });
    EXPECT_EQ(code, 0);
    // The caption is the title of this executable, by the same rule as Quelbex's.
    EXPECT_EQ(box.Title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(box.Title, "app_tests");
    EXPECT_EQ(box.Text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_FALSE(jx.isEmpty());
}

// The language of Qt's own texts follows the regional settings; English and the C locale keep
// Qt's English.
TEST(QtTranslation, FollowsTheLanguageOfTheSettings) {
    const std::vector<std::pair<QLocale, QString>> cases = {
        {QLocale(QLocale::Czech, QLocale::Czechia), "Ano"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Yes"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "Yes"},
        {QLocale::c(), "Yes"},
    };
    for (const auto& [locale, yes] : cases) {
        // May be null when there is nothing to install. Otherwise the translator lives for one
        // pass only: its destructor takes it out of the application, so the next language starts
        // from Qt's English again.
        const std::unique_ptr<QTranslator> translation = LoadQtTranslation(locale);
        if (translation) {
            QCoreApplication::installTranslator(translation.get());
        }
        // The box is built after the translator is installed, because the button texts are looked
        // up when the buttons are created.
        const QMessageBox box(QMessageBox::NoIcon, "", "", QMessageBox::Yes | QMessageBox::No);
        // The access-key marker is removed first, so "&Yes" compares as "Yes".
        EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), yes)
            << locale.name().toStdString();
    }
    // Without the translation files the Czech case above fails too; this check adds the reason.
    EXPECT_NE(LoadQtTranslation(QLocale(QLocale::Czech, QLocale::Czechia)), nullptr)
        << "Qt's Czech translations are not installed (Debian: qt6-translations-l10n)";
}

// These tests run under LANG=C.UTF-8 (see main): the window behaves as it always did there.
TEST(Application, UnderTheCLocaleTheWindowKeepsThePointAndQtsEnglish) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath("out.txt");
    {
        // The output file has to exist, or the second click would not bring up the question about
        // overwriting.
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString latitude;
    QString jx;
    SeenBox box;
    const int code = RunScripted([&](TForm1& form) {
        latitude = form.findChild<QLineEdit*>("Wsirka")->text();
        QTest::mouseClick(Button(form, "Button1"), Qt::LeftButton);
        jx = form.findChild<QLineEdit*>("Jx")->text();
        // The same button serves both tabs: on the first it converted the typed point, on the tab
        // with index 1 it starts the file conversion.
        form.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
        form.findChild<QLineEdit*>("Edit_Output")->setText(output);
        // No leaves the existing file alone and ends the click.
        box = Answer(QMessageBox::No,
                     [&] { QTest::mouseClick(Button(form, "Button1"), Qt::LeftButton); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(latitude, "50.465671925");
    EXPECT_EQ(jx, "-1001120.16794044");
    // The marker is kept in this comparison, so the access keys are checked along with the words.
    EXPECT_EQ(box.ButtonTexts[QMessageBox::Yes], "&Yes");
    EXPECT_EQ(box.ButtonTexts[QMessageBox::No], "&No");
}

TEST(Application, TheExecutableStartsAndRuns) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child gets a copy of this process's environment, with the platform set explicitly so
    // that it needs no display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(QUELBEX_EXECUTABLE, {});
    ASSERT_TRUE(process.waitForStarted());
    // Still running: the window is up and the event loop waits for its close.
    EXPECT_FALSE(process.waitForFinished(1500)) << process.readAllStandardError().toStdString();
    // Nobody closes that window, so the process is ended by force. The wait after it lets the
    // process finish before the QProcess object is destroyed.
    process.kill();
    process.waitForFinished();
}

TEST(WindowPicture, DrawsEachTabOfTheConvertedWindow) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Runs the picture program once, for up to 60 seconds, and returns its exit code with its
    // error output, which explains a failure.
    const auto draw = [&](const QStringList& arguments) {
        QProcess process;
        process.start(QUELBEX_WINDOW_PICTURE, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return std::make_pair(process.exitCode(), process.readAllStandardError().toStdString());
    };
    // No tab named: the first.
    const std::vector<std::pair<QStringList, QString>> pictures = {
        {{"keyboard.png"}, "keyboard.png"},    {{"keyboard0.png", "0"}, "keyboard0.png"},
        {{"file.png", "1"}, "file.png"},       {{"help.png", "2"}, "help.png"},
        {{"inverse.png", "3"}, "inverse.png"}, {{"heights.png", "0", "heights"}, "heights.png"},
    };
    std::vector<QImage> images;
    for (const auto& [arguments, file] : pictures) {
        QStringList withFolder = arguments;
        // Only the first argument is a path; it is moved into the scratch folder, in a copy,
        // because the table is constant.
        withFolder[0] = folder.filePath(withFolder[0]);
        const auto [code, errors] = draw(withFolder);
        EXPECT_EQ(code, 0) << errors;
        const QImage image(folder.filePath(file));
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        // The size is compared in logical pixels: at a device pixel ratio of 2 a picture of 1288
        // by 874 also gives 644 by 437.
        EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(644, 437));
        images.push_back(image);
    }
    // The indexes follow the order of the table above: 0 was drawn without a tab and 1 with tab 0,
    // so the two must be identical.
    EXPECT_EQ(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    EXPECT_NE(images[1], images[3]);
    EXPECT_NE(images[2], images[3]);
    EXPECT_NE(images[3], images[4]);
    EXPECT_NE(images[0], images[5]);  // the height fields and another result

    // In turn: no file name, a tab beyond 3, a tab that is not a pure number, a third word other
    // than "heights", and one word too many. Each must end with exit code 2.
    for (const QStringList& wrong :
         {QStringList{}, QStringList{"x.png", "4"}, QStringList{"x.png", "1x"},
          QStringList{"x.png", "1", "2"}, QStringList{"x.png", "1", "heights", "x"}}) {
        EXPECT_EQ(draw(wrong).first, 2) << wrong.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace quelbex

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    quelbex::testing::UseRegionalSettings("C.UTF-8");
    // A configuration folder of its own, which nothing may write to.
    QTemporaryDir config;
    // The folder object is declared before the application and so is destroyed after it; the path
    // stays valid for the whole run.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
