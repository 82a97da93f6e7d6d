// Registration of the program's controls: tags, C++ classes and the names each answers for.
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "common/Log.h"
#include "controls/ControlClasses.h"
#include "toolkit/Window.h"

// Each test function, and each row of a data table, gets its own application from init(), so
// registrations and log output of one case cannot reach the next.
class ControlClassesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_app = std::make_unique<qv7::test::ControlsApp>(); }
    void cleanup() { m_app.reset(); }

    // Each row gives a tag, the class its element must become, and the names IsClass() must accept
    // and refuse. The first eight rows are the program's own tags; the last three show that
    // registering them leaves the toolkit's similar tags with their own classes.
    void EachTagMakesItsClass_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("cppClass");
        QTest::addColumn<QStringList>("accepts");
        QTest::addColumn<QStringList>("rejects");
        QTest::newRow("qv2button")
            << "qv2button"
            << "CQv2Button" << QStringList{"qv2button", "imgbtn", "button", "window"}
            << QStringList{"check", "progress"};
        QTest::newRow("vqprogress")
            << "vqprogress"
            << "VqProgress" << QStringList{"vqprogress", "progress", "window"}
            << QStringList{"sliderbar", "vqvumeter"};
        // A slider also answers to progress, but not to vqprogress: the two program classes share
        // a toolkit ancestor without one deriving from the other.
        QTest::newRow("vqslider") << "vqslider"
                                  << "VqSlider"
                                  << QStringList{"vqslider", "sliderbar", "progress", "window"}
                                  << QStringList{"vqprogress"};
        // The relation runs one way: a vqvumeter is a vqprogress, while the vqprogress row above
        // rejects vqvumeter.
        QTest::newRow("vqvumeter")
            << "vqvumeter"
            << "VqVumeter" << QStringList{"vqvumeter", "vqprogress", "progress", "window"}
            << QStringList{"sliderbar"};
        QTest::newRow("vqvugroup")
            << "vqvugroup"
            << "VqVuGroup" << QStringList{"vqvugroup", "window"} << QStringList{"vqvumeter"};
        QTest::newRow("vqcheckbtn")
            << "vqcheckbtn"
            << "VqCheckButton" << QStringList{"vqcheckbtn", "check", "window"}
            << QStringList{"radio", "button"};
        QTest::newRow("vqradiobtn")
            << "vqradiobtn"
            << "VqRadioButton" << QStringList{"vqradiobtn", "radio", "window"}
            << QStringList{"vqcheckbtn"};
        QTest::newRow("vqcombobox")
            << "vqcombobox"
            << "VqComboBox" << QStringList{"vqcombobox", "combobox", "combobase", "window"}
            << QStringList{"listbox"};
        QTest::newRow("toolkit imgbtn stays")
            << "imgbtn"
            << "qv7::SImageButton" << QStringList{"imgbtn"} << QStringList{"qv2button"};
        QTest::newRow("toolkit check stays")
            << "check"
            << "qv7::SCheckBox" << QStringList{"check"} << QStringList{"vqcheckbtn"};
        QTest::newRow("toolkit progress stays")
            << "progress"
            << "qv7::SProgress" << QStringList{"progress"} << QStringList{"vqprogress"};
    }

    void EachTagMakesItsClass() {
        QFETCH(QString, tag);
        QFETCH(QString, cppClass);
        QFETCH(QStringList, accepts);
        QFETCH(QStringList, rejects);
        // Built from markup, as a layout would: the factory picks the class by tag.
        qv7::SWindow root;
        // For the tag vqslider the markup is <vqslider name="made"/>.
        qv7::SWindow* made =
            root.CreateChildren(QStringLiteral("<%1 name=\"made\"/>").arg(tag), tag);
        QVERIFY(made);
        // The meta-object gives the qualified C++ name, so toolkit classes carry the qv7:: prefix
        // and the program's classes, which sit outside that namespace, do not.
        QCOMPARE(QString::fromLatin1(made->metaObject()->className()), cppClass);
        QCOMPARE(made->GetObjectClass(), tag);
        // The accepted names run from the control's own tag up through its bases. Code that looks
        // for a general kind, such as button or progress, depends on these answers.
        for (const QString& name : accepts) {
            QVERIFY2(made->IsClass(name), qPrintable(name));
        }
        for (const QString& name : rejects) {
            QVERIFY2(!made->IsClass(name), qPrintable(name));
        }
    }

    // The fixture has registered the classes once already, so this second call meets every tag as
    // taken. It must add none and log one line for each tag refused.
    void RegistrationKeepsExistingTags() {
        std::vector<std::string> lines;
        // A lambda without captures converts to the plain function pointer the log takes, so the
        // list travels through the context argument.
        qv7::SetLogCallback(
            [](const char* line, void* context) {
                static_cast<std::vector<std::string>*>(context)->emplace_back(line);
            },
            &lines);
        const int again = qv7::RegisterControlClasses(m_app->App().Factory());
        // The callback is removed before the first check, because a failing QCOMPARE returns at
        // once and would leave the log pointing at the destroyed list.
        qv7::SetLogCallback(nullptr, nullptr);
        QCOMPARE(again, 0);
        // One line for each of the eight program tags in the table above. Adding a control class
        // means changing this number as well as the table.
        QCOMPARE(lines.size(), size_t{8});
        // The first refusal names vqprogress, so this check also depends on the order of
        // registration.
        QVERIFY(lines[0].find("\"vqprogress\" is registered already") != std::string::npos);
    }

private:
    std::unique_ptr<qv7::test::ControlsApp> m_app;
};

QTEST_MAIN(ControlClassesTest)
#include "ControlClassesTest.moc"
